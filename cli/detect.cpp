// SPDX-License-Identifier: MIT
#include "cli/detect.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <ostream>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <unicode/localpointer.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include "cli/quwei.h"
#include "codepage/codepage.h"
#include "repair/codecs.h"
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

// A file's input, or standard input's, for as long as it is open.
class Source {
public:
    Source(const std::string& name, const Input& standardInput) : name_(name), input_(standardInput)
    {
        if (name != "-") {
            fd_ = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
            input_ = DescriptorInput(fd_);
        }
    }
    ~Source()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    bool Opened() const { return name_ == "-" || fd_ >= 0; }
    const Input& Read() const { return input_; }

private:
    std::string name_;
    Input input_;
    int fd_ = -1;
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
            readings.push_back({{"encoding", reading.encoding}, {"invalid", reading.invalid}, {"score", reading.score}});
        const Json evidence{{"bom", detection.bom},
                            {"invalid", detection.invalid},
                            {"regions", detection.regions},
                            {"level1_share", detection.level1Share},
                            {"readings", std::move(readings)}};
        const Json object{{"file", name},
                          {"encoding", detection.encoding},
                          {"confidence", detection.confidence},
                          {"evidence", evidence}};
        out << object.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
        return;
    }
    out << name << ": " << repair::EncodingDisplayName(detection.encoding) << (detection.bom ? " with BOM" : "")
        << ", confidence " << Fixed(detection.confidence) << "; " << detection.invalid << (detection.invalid == 1 ? " invalid sequence" : " invalid sequences");
    for (const auto& [region, count] : detection.regions)
        out << ", " << region << ' ' << count;
    if (detection.level1Share > 0)
        out << (detection.encoding == "Big5" ? "; common share " : "; level 1 share ") << Percent(detection.level1Share);
    out << '\n';
}

// Writes the bytes' text as UTF-8, without the byte order mark.
class Decoder {
public:
    explicit Decoder(const repair::Detection& detection) : skipBom_(detection.bom)
    {
        UErrorCode status = U_ZERO_ERROR;
        converter_.adoptInstead(ucnv_open(repair::ConverterName(detection.encoding), &status));
        if (U_FAILURE(status))
            throw std::runtime_error(std::string("cannot open the ") + detection.encoding + " converter");
    }

    void Write(std::string_view bytes, bool flush, std::ostream& out)
    {
        std::u16string text(bytes.size() + 16, u'\0');
        const char* source = bytes.data();
        UChar* target = text.data();
        UErrorCode status = U_ZERO_ERROR;
        ucnv_toUnicode(converter_.getAlias(), &target, text.data() + text.size(), &source,
                       bytes.data() + bytes.size(), nullptr, flush, &status);
        text.resize(static_cast<std::size_t>(target - text.data()));
        if (skipBom_ && !text.empty()) {
            if (text.front() == u'\uFEFF')
                text.erase(0, 1);
            skipBom_ = false;
        }
        out << codepage::Utf16ToUtf8(text);
    }

private:
    icu::LocalUConverterPointer converter_;
    bool skipBom_;
};

} // namespace

int Detect(std::span<const std::string> files, bool decode, bool json, const Input& standardInput,
           std::ostream& out, std::ostream& err)
{
    static const std::vector<std::string> kStandardInput{"-"};
    const std::span<const std::string> names = files.empty() ? std::span(kStandardInput) : files;
    bool failed = false;
    for (const std::string& name : names) {
        const std::string shown = name == "-" ? "standard input" : name;
        std::optional<Source> source(std::in_place, name, standardInput);
        if (!source->Opened()) {
            err << "quwei: cannot open " << name << ": " << std::strerror(errno) << '\n';
            failed = true;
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
            err << "quwei: cannot read " << shown << ": " << std::strerror(error) << '\n';
            failed = true;
            continue;
        }
        if (spool && spool->Error() != 0) {
            err << "quwei: cannot keep " << shown << " to decode it: " << std::strerror(spool->Error()) << '\n';
            failed = true;
            continue;
        }
        const repair::Detection detection = detector.Finish();
        if (!decode) {
            Print(name, detection, json, out);
            continue;
        }
        if (detection.invalid > 0) {
            err << "quwei: " << shown << " reads cleanly in no encoding: as "
                << repair::EncodingDisplayName(detection.encoding) << " it has " << detection.invalid
                << " invalid sequences\n";
            failed = true;
            continue;
        }
        err << "quwei: " << shown << ": " << repair::EncodingDisplayName(detection.encoding)
            << (detection.bom ? " with BOM" : "") << ", confidence " << Fixed(detection.confidence) << '\n';
        Decoder decoder(detection);
        if (!spool)
            source.emplace(name, standardInput);
        const int again = ReadAll(spool ? spool->Reader() : source->Read(), [&](std::string_view piece) {
            decoder.Write(piece, false, out);
            return true;
        });
        decoder.Write({}, true, out);
        if (again != 0) {
            err << "quwei: cannot read " << shown << ": " << std::strerror(again) << '\n';
            failed = true;
        }
    }
    out.flush();
    return failed ? kExitUsage : kExitFilled;
}

} // namespace quwei::cli
