#pragma once
// Reading the main mine's balance file and checking every rule its formulas rely on, so a bad
// number is refused when the file loads instead of dividing by zero or looping forever in play.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/Setting.h"

// A balance file that cannot be used: which file, which field ("mine[2].mineral") and the rule
// it breaks. The field is empty when the document as a whole is unreadable.
class BalanceError : public std::runtime_error {
public:
    BalanceError(std::string file, std::string field, std::string rule);

    const std::string& File() const { return file; }
    const std::string& Field() const { return field; }
    const std::string& Rule() const { return rule; }

private:
    std::string file;
    std::string field;
    std::string rule;
};

// Reads a data file whole, refusing one that is missing, not a file, unreadable or far past the
// size any data file may have (the JSON reader then names the limit). Errors name the file.
std::string ReadDataFile(const std::filesystem::path& file);

// Reads, parses and validates the balance file; `file` names it in every error.
Setting LoadSetting(const std::filesystem::path& file);

// Parses and validates balance JSON; `fileName` is only used in error messages.
Setting ParseSetting(std::string_view text, const std::string& fileName);

// Throws BalanceError for the first broken rule.
void ValidateSetting(const Setting& setting, const std::string& fileName);
