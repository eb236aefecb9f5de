// SPDX-License-Identifier: MIT
#include "cli/detect.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "cli/failures.h"
#include "codepage/codepage.h"
#include "codepage/converter.h"
#include "codepage/encodings.h"
#include "repair/detect.h"

namespace quwei::cli {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::size_t kPiece = 1 << 16;

// Reads the input, handing each piece on, to its end or until `each` gives false; gives errno
// when a read failed.
template <typename Each>
int ReadAll(const Input& input, Each&& each)
{
    std::vector<char> piece(kPiece);
    for (;;) {
        const std::ptrdiff_t got = input(piece.data(), piece.size());
        if (got < 0)
            return errno;
        if (got == 0 || !each(std::string_view(piece.data(), static_cast<std::size_t>(got))))
            return 0;
    }
}

// Standard input cannot be read twice: to be decoded, it is kept in a temporary file, unlinked
// at once so that nothing is left behind, whatever its size.
class Spool {
public:
    Spool()
    {
        const char* dir = std::getenv("TMPDIR");
        std::string path = std::string(dir && *dir ? dir : "/tmp") + "/quwei-XXXXXX";
        fd_ = ::mkostemp(path.data(), O_CLOEXEC);
        if (fd_ < 0)
            error_ = errno;
        else
            ::unlink(path.c_str());
    }
    ~Spool()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Spool(const Spool&) = delete;
    Spool& operator=(const Spool&) = delete;

    void Write(std::string_view bytes)
    {
        while (error_ == 0 && !bytes.empty()) {
            const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
            if (written < 0 && errno != EINTR)
                error_ = errno;
            else if (written > 0)
                bytes.remove_prefix(static_cast<std::size_t>(written));
        }
    }
    // errno of the first failure to keep the bytes, or 0.
    int Error() const { return error_; }
    // The bytes kept, from the start.
    Input Reader()
    {
        ::lseek(fd_, 0, SEEK_SET);
        return DescriptorInput(fd_);
    }

private:
    int fd_ = -1;
    int error_ = 0;
};

std::string Percent(double share)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.1f %%", 100 * share);
    return text;
}

std::string Fixed(double value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

void Print(const std::string& name, const repair::Detection& detection, bool json, std::ostream& out)
{
    if (json) {
        Json readings = Json::array();
        for (const repair::Reading& reading : detection.readings)
            readings.push_back({{"encoding", codepage::NameOf(reading.encoding)}, {"invalid", reading.invalid}, {"score", reading.score}});
        const Json evidence{{"bom", detection.bom},
                            {"invalid", detection.invalid},
                            {"regions", detection.regions},
                            {"level1_share", detection.level1Share},
                            {"readings", std::move(readings)}};
        const Json object{{"file", name},
                          {"encoding", codepage::NameOf(detection.encoding)},
                          {"confidence", detection.confidence},
                          {"evidence", evidence}};
        out << object.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
        return;
    }
    out << name << ": " << codepage::TitleOf(detection.encoding) << (detection.bom ? " with BOM" : "")
        << ", confidence " << Fixed(detection.confidence) << "; " << detection.invalid << (detection.invalid == 1 ? " invalid sequence" : " invalid sequences");
    for (const auto& [region, count] : detection.regions)
        out << ", " << region << ' ' << count;
    if (detection.level1Share > 0)
        out << (detection.encoding == codepage::Encoding::Big5 ? "; common share " : "; level 1 share ") << Percent(detection.level1Share);
    out << '\n';
}

// Writes the bytes' text as UTF-8, without the byte order mark.
class Decoder {
public:
    explicit Decoder(const repair::Detection& detection) : converter_(detection.readAs), skipBom_(detection.bom) {}

    void Write(std::string_view bytes, bool last, std::ostream& out)
    {
        std::u16string text;
        converter_.Read(bytes, last, text);
        if (skipBom_ && !text.empty()) {
            if (text.front() == u'\uFEFF')
                text.erase(0, 1);
            skipBom_ = false;
        }
        out << codepage::Utf16ToUtf8(text);
    }

private:
    codepage::Converter converter_;
    bool skipBom_;
};

} // namespace

int Detect(std::span<const std::string> files, bool decode, bool json, const Input& standardInput,
           std::ostream& out, std::ostream& err)
{
    static const std::vector<std::string> kStandardInput{"-"};
    const std::span<const std::string> names = files.empty() ? std::span(kStandardInput) : files;
    int code = kExitFilled;
    for (const std::string& name : names) {
        const std::string_view shown = InputName(name);
        std::optional<FileInput> source(std::in_place, name, standardInput);
        if (!source->Opened()) {
            code = CannotRead(err, shown, errno);
            continue;
        }
        std::optional<Spool> spool;
        if (decode && name == "-")
            spool.emplace();
        repair::Detector detector;
        // Text to be decoded is read to its end, so that nothing is written unless all of it reads cleanly.
        const int error = ReadAll(source->Read(), [&](std::string_view piece) {
            detector.Feed(piece);
            if (spool)
                spool->Write(piece);
            return decode || !detector.Settled();
        });
        if (error != 0) {
            code = CannotRead(err, shown, error);
            continue;
        }
        if (spool && spool->Error() != 0) {
            err << "quwei: cannot keep " << shown << " to decode it: " << std::strerror(spool->Error()) << '\n';
            code = kExitFailure;
            continue;
        }
        const repair::Detection detection = detector.Finish();
        if (!decode) {
            Print(name, detection, json, out);
            continue;
        }
        if (detection.invalid > 0) {
            err << "quwei: " << shown << " reads cleanly in no encoding: as "
                << codepage::TitleOf(detection.encoding) << " it has " << detection.invalid
                << " invalid sequences\n";
            code = kExitUsage;
            continue;
        }
        err << "quwei: " << shown << ": " << codepage::TitleOf(detection.encoding)
            << (detection.bom ? " with BOM" : "") << ", confidence " << Fixed(detection.confidence) << '\n';
        Decoder decoder(detection);
        if (!spool)
            source.emplace(name, standardInput);
        const int again = ReadAll(spool ? spool->Reader() : source->Read(), [&](std::string_view piece) {
            decoder.Write(piece, false, out);
            return true;
        });
        decoder.Write({}, true, out);
        if (again != 0)
            code = CannotRead(err, shown, again);
    }
    out.flush();
    return code;
}

namespace {

struct DetectOptions {
    std::vector<std::string> files;
    bool decode = false;
};

Action AddDetect(Options& add)
{
    const auto options = std::make_shared<DetectOptions>();
    add.Add("FILE", options->files, "the files to tell; none or -, standard input");
    add.Flag("--decode", options->decode, "write each file's text as UTF-8 instead");
    return {[options](const Call& call) {
                return Detect(options->files, options->decode, call.json, call.standardInput, call.out, call.err);
            },
            {}};
}

} // namespace

const Command kDetectCommand{"detect",
                             "which encoding each file's bytes, or standard input's, are in: UTF-8, UTF-16, GB "
                             "2312, GBK, GB 18030, Big5, Shift_JIS or EUC-KR",
                             &AddDetect};

} // namespace quwei::cli
