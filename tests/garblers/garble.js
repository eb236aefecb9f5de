// SPDX-License-Identifier: MIT
// Reads standard input with the TextDecoder of the label given, as a browser would, and writes the
// text as UTF-8.
const fs = require("fs");
const label = process.argv[2];
process.stdout.write(new TextDecoder(label).decode(fs.readFileSync(0)));
