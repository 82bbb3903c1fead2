#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/data/DataFault.h"

// A JSON data file, read with the checks every loader needs: the path is a readable file and
// not a folder, it is not larger than a data file can sensibly be, and it parses. Numbers are
// read through it so that a fault shows them as the designer wrote them ("1e12", a 25-digit
// integer), and so that every number is finite and within the range the game can play.
//
// Every reading call throws a DataFault naming the file and the field.
class JsonFile {
  public:
    using Json = nlohmann::json;

    // Far above any level or list the game ships, far below what would stall the start.
    static constexpr std::uintmax_t maxBytes = 16u << 20;

    static JsonFile Read(const std::filesystem::path& file);
    // The text of a file already in memory; `file` only names it in faults.
    static JsonFile Parse(std::string_view text, const std::filesystem::path& file);

    const Json& Root() const { return root; }
    std::string Name() const { return file.string(); }

    // A fault in this file at `field`.
    DataFault Fault(std::string field, std::string fault) const;

    // The object `object` holds no key but `fields`, so that a misspelt setting cannot pass
    // unnoticed. A stray key is reported as `prefix` + key, with the fields it may hold:
    // "links.shop: unknown field (privacyPolicy, storePage)".
    void OnlyFields(const Json& object, const std::string& prefix,
                    const std::vector<std::string_view>& fields) const;

    // A number in min .. max (both included), as a double: the caller narrows it.
    double Number(const Json& value, const std::string& field, double min, double max) const;
    // A whole number in min .. max, never wrapped: 2^64 - 1 is reported as written, not as -1.
    long long Whole(const Json& value, const std::string& field, long long min,
                    long long max) const;
    // The number as it stands in the file.
    std::string Written(const Json& number) const;

    static std::string TypeName(const Json& value);
    // "0.01 to 5": how a range reads in a fault.
    static std::string Range(double min, double max);

  private:
    std::filesystem::path file;
    Json root;
    // The text of every fractional or oversized number, by value: JSON keeps only the double.
    std::unordered_map<double, std::string> floatTexts;
};
