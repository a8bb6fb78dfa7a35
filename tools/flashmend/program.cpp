#include "program.h"

#include <new>
#include <stdexcept>

#include "base/byte_order.h"
#include "base/console_main.h"
#include "base/file_replace.h"
#include "base/whole_file.h"
#include "movie_container.h"
#include "output_name.h"

namespace orvkit::tools {
namespace {

[[noreturn]] void Fail(const std::string& file, const std::string& reason)
{
    throw base::Failure(file + ": " + reason);
}

struct OutputFailed {};

// The converted movie goes to the file that will replace the output as it is made; the output
// itself changes only once the whole movie is there.
class FileSink : public MovieSink {
public:
    explicit FileSink(base::ReplacingFile& file) : file_(file) {}
    void Write(std::span<const uint8_t> bytes) override
    {
        if (!file_.Write(bytes))
            throw OutputFailed();
    }
    void WriteFileLength(uint32_t length) override
    {
        uint8_t field[4];
        base::StoreU32le(field, length);
        if (!file_.Overwrite(4, field))
            throw OutputFailed();
    }

private:
    base::ReplacingFile& file_;
};

void Convert(const std::string& input)
{
    std::optional<Bytes> file = base::ReadWholeFile(input);
    if (!file)
        Fail(input, "cannot be read");
    std::optional<std::string> output = OutputName(input);
    if (!output)
        Fail(input, "no output name can be made from it");

    base::ReplacingFile replacing(*output);
    if (!replacing.IsOpen())
        Fail(*output, "cannot be written");
    FileSink sink(replacing);
    try {
        ConvertMovie(*file, sink);
    } catch (const MalformedMovie& refusal) {
        Fail(input, refusal.what());
    } catch (const OutputFailed&) {
        Fail(*output, "cannot be written");
    }
    file.reset();
    if (!replacing.Commit())
        Fail(*output, "cannot be written");
}

}  // namespace

int RunFlashmend(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        throw base::Failure("no movie named");
    try {
        Convert(arguments[0]);
    } catch (const std::bad_alloc&) {
        Fail(arguments[0], "not enough memory to convert it");
    } catch (const std::length_error&) {
        // A buffer larger than the build can address at all, as a 32-bit build meets with a
        // movie that announces gigabytes.
        Fail(arguments[0], "not enough memory to convert it");
    }
    return 0;
}

}  // namespace orvkit::tools
