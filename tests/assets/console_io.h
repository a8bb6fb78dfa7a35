// Standard input and output of the console folder prompt, replaced for one test.
#ifndef ORVTEST_ASSETS_CONSOLE_IO_H
#define ORVTEST_ASSETS_CONSOLE_IO_H

#include <iostream>
#include <sstream>
#include <string>

namespace orvtest {

class ConsoleIo {
public:
    explicit ConsoleIo(const std::string& input)
        : input_(input), oldIn_(std::cin.rdbuf(input_.rdbuf())),
          oldOut_(std::cout.rdbuf(output_.rdbuf()))
    {
        std::cin.clear();
    }
    ~ConsoleIo()
    {
        std::cin.rdbuf(oldIn_);
        std::cout.rdbuf(oldOut_);
        std::cin.clear();
    }
    ConsoleIo(const ConsoleIo&) = delete;
    ConsoleIo& operator=(const ConsoleIo&) = delete;

    std::string Output() const { return output_.str(); }
    // What the library left unread.
    std::string RestOfInput()
    {
        std::string rest;
        std::getline(std::cin, rest, '\0');
        return rest;
    }

private:
    std::istringstream input_;
    std::ostringstream output_;
    std::streambuf* oldIn_;
    std::streambuf* oldOut_;
};

}  // namespace orvtest

#endif
