// The game's registry key for the tests: written and removed by the test itself, in the Windows
// registry (the build's own Wine prefix) or in the settings file of a temporary configuration
// folder elsewhere.
#ifndef ORVTEST_ASSETS_PATHS_FIXTURE_H
#define ORVTEST_ASSETS_PATHS_FIXTURE_H

#include "support/byte_writer.h"

#include <initializer_list>
#include <map>
#include <string>

namespace orvtest {

class GameKeyFixture {
public:
    // Creates the key with the given string values.
    explicit GameKeyFixture(std::initializer_list<std::pair<std::string, std::string>> values);
    // No key at all.
    GameKeyFixture();
    ~GameKeyFixture();
    GameKeyFixture(const GameKeyFixture&) = delete;
    GameKeyFixture& operator=(const GameKeyFixture&) = delete;

    // The value as stored now, or "<missing>".
    std::string Value(const std::string& name) const;

    const TempFolder& folder() const { return folder_; }

private:
    void RemoveKey();
    TempFolder folder_;
    std::map<std::string, std::string> savedEnvironment_;
};

}  // namespace orvtest

#endif
