// SPDX-License-Identifier: MIT
// Reads standard input as new String(bytes, charset) does, for the charset given, and writes the
// text as UTF-8.
import java.nio.charset.StandardCharsets;

public class Garble {
    public static void main(String[] args) throws Exception {
        byte[] bytes = System.in.readAllBytes();
        System.out.write(new String(bytes, args[0]).getBytes(StandardCharsets.UTF_8));
        System.out.flush();
    }
}
