#pragma once
// The parser under the game's command line: a small face on CLI11, so that this pair of files
// is the only one that compiles the library (its headers cost a file many seconds), and the
// table of options (options.cpp), which changes whenever an option comes or goes, compiles
// in a moment. The help, the value kinds and the messages are the library's own.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

namespace CLI {
class App;
class Option;
class Validator;
}  // namespace CLI

namespace app {

class CommandLine {
 public:
  // A test of an option's value: empty when the value is good, else what is wrong with it.
  // `kind` names the values in the help ("SECONDS").
  class Check {
   public:
    Check(std::function<std::string(std::string&)> test, const std::string& kind);
    // A whole number from `least` to `most`.
    static Check range(int least, int most);
    // One of the words given.
    static Check oneOf(std::initializer_list<const char*> words);
    // The name of a file that exists.
    static Check existingFile();

   private:
    friend class CommandLine;
    explicit Check(std::shared_ptr<const CLI::Validator> validator) : validator_(std::move(validator)) {}
    std::shared_ptr<const CLI::Validator> validator_;
  };

  // An option as added: checks and the options it needs chain on it; after parse() it tells
  // whether the command line gave it.
  class Option {
   public:
    Option& check(const Check& check);
    Option& needs(const Option& other);
    bool given() const;

   private:
    friend class CommandLine;
    explicit Option(CLI::Option* option) : option_(option) {}
    CLI::Option* option_;
  };

  CommandLine(const std::string& description, const std::string& programName);
  ~CommandLine();
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;

  Option flag(const std::string& name, bool& value, const std::string& help);
  Option option(const std::string& name, std::string& value, const std::string& help);
  Option option(const std::string& name, int& value, const std::string& help);
  Option option(const std::string& name, double& value, const std::string& help);
  Option option(const std::string& name, uint64_t& value, const std::string& help);

  enum class Outcome { Parsed, HelpAsked, Refused };
  // Parses argv into the values. With HelpAsked, message() is the usage; with Refused, what
  // was wrong (it may run over several lines).
  Outcome parse(int argc, char** argv);
  const std::string& message() const { return message_; }

 private:
  std::unique_ptr<CLI::App> app_;
  std::string message_;
};

}  // namespace app
