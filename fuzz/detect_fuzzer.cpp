// SPDX-License-Identifier: MIT
// `quwei detect` on any bytes: the detection is the same wherever the reads end, its confidence
// lies in 0 to 1 and the readings' add up to 1, --decode writes valid UTF-8 exactly when the
// bytes read cleanly, and --decode --per-line writes valid UTF-8 wherever the reads end.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string_view>

#include "cli/detect.h"
#include "cli/quwei.h"
#include "codepage/utf8.h"
#include "fuzz_support.h"
#include "repair/detect.h"

namespace {

using namespace quwei;
using fuzz::Require;

// Checks that detection and decoding give the same answer however the input is cut into reads. The
// input's first byte goes to PieceInput and the rest is the text. One detector gets the text whole
// and another gets it in pieces, and this function compares their lists of readings. The
// whole-text result then serves as the reference for the confidence checks and for the exit code
// of a plain decode. Last, decoding by line runs twice, on the text at once and in pieces, and
// both runs must match.
bool SameReadings(const repair::Detection& a, const repair::Detection& b)
{
    if (a.readings.size() != b.readings.size())
        return false;
    // Readings are compared by position, so the same readings in another order count as a
    // difference.
    for (std::size_t i = 0; i < a.readings.size(); ++i) {
        const repair::Reading& x = a.readings[i];
        const repair::Reading& y = b.readings[i];
        // Scores must be equal to the last bit: a sum that depended on where a piece ended would
        // show here.
        if (x.encoding != y.encoding || x.invalid != y.invalid || x.score != y.score)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    repair::Detector whole;
    whole.Feed(bytes);
    const repair::Detection once = whole.Finish();

    repair::Detector pieces;
    fuzz::PieceInput input(bytes, data[0]);
    char piece[64];
    // The loop stops at 0 or a negative count, so the cast to size_t only sees positive values.
    for (std::ptrdiff_t got = input(piece, sizeof piece); got > 0; got = input(piece, sizeof piece))
        pieces.Feed(std::string_view(piece, static_cast<std::size_t>(got)));
    const repair::Detection inPieces = pieces.Finish();

    // The confidence is compared without a tolerance too, since both detectors got the same bytes
    // in the same order.
    Require(once.encoding == inPieces.encoding && once.bom == inPieces.bom && once.invalid == inPieces.invalid &&
                once.regions == inPieces.regions && once.confidence == inPieces.confidence &&
                SameReadings(once, inPieces),
            "the detection depends on where the reads end");
    Require(once.confidence >= 0 && once.confidence <= 1, "the confidence is outside 0 to 1");
    double sum = 0;
    for (const repair::Reading& reading : once.readings)
        sum += reading.confidence;
    // Adding rounded doubles may miss 1 by a little, hence the tolerance. An empty list of
    // readings would sum to 0 and fail.
    Require(std::abs(sum - 1) < 1e-9, "the readings' confidences do not add up to 1");

    std::ostringstream out;
    std::ostringstream err;
    const int code = cli::Detect({}, {.decode = true}, fuzz::PieceInput(bytes, data[0]), out, err);
    // Both sides must agree: a usage exit with no invalid bytes fails, and so does any other exit
    // when some were counted.
    Require((code == cli::kExitUsage) == (once.invalid > 0), "decoding refused clean bytes or took unclean ones");
    Require(fuzz::IsUtf8(out.str()), "the decoded text is ill-formed UTF-8");

    const cli::DetectChoices perLine{.decode = true, .perLine = true};
    std::ostringstream atOnce;
    std::ostringstream atOnceErr;
    const int atOnceCode = cli::Detect({}, perLine, codepage::TextReader(bytes), atOnce, atOnceErr);
    std::ostringstream byPieces;
    std::ostringstream byPiecesErr;
    const int byPiecesCode = cli::Detect({}, perLine, fuzz::PieceInput(bytes, data[0]), byPieces, byPiecesErr);
    // The error text is compared as well, so messages may not vary with the cuts either.
    Require(atOnceCode == byPiecesCode && atOnce.str() == byPieces.str() && atOnceErr.str() == byPiecesErr.str(),
            "decoding by line depends on where the reads end");
    Require(fuzz::IsUtf8(byPieces.str()), "the text decoded by line is ill-formed UTF-8");
    return 0;
}
