#include "program.h"

#include <new>

#include "movie_container.h"
#include "movie_file.h"

namespace flashmend {

int RunFlashmend(const std::vector<std::string>& arguments, std::ostream& errors) {
  if (arguments.empty()) {
    errors << "flashmend: no movie named\n";
    return 1;
  }
  const std::string& input = arguments[0];
  auto fail = [&](const std::string& file, const std::string& reason) {
    errors << "flashmend: " << file << ": " << reason << "\n";
    return 1;
  };

  std::optional<Bytes> file = ReadWholeFile(input);
  if (!file) return fail(input, "cannot be read");
  std::optional<std::string> output = OutputName(input);
  if (!output) return fail(input, "no output name can be made from it");

  Bytes movie;
  try {
    movie = ConvertMovie(*file);
  } catch (const MalformedMovie& refusal) {
    return fail(input, refusal.what());
  } catch (const std::bad_alloc&) {
    return fail(input, "not enough memory to convert it");
  }
  file.reset();
  if (!WriteFileReplacing(*output, movie)) return fail(*output, "cannot be written");
  return 0;
}

}  // namespace flashmend
