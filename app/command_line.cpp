/*
 * Wraps a CLI11 app: options are bound to the caller's variables, chained with checks and filled
 * by one parse() call. An Option merely points into the app that the CommandLine owns, so the
 * CommandLine must outlive it, and each bound variable must live until parse() has run. The
 * library's parse errors stop at parse(), which turns them into an Outcome and a message.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>

namespace app {

CommandLine::Check::Check(std::function<std::string(std::string&)> test, const std::string& kind)
    : validator_(std::make_shared<CLI::Validator>(std::move(test), kind)) {}

CommandLine::Check CommandLine::Check::range(int least, int most) {
  return Check(std::make_shared<CLI::Validator>(CLI::Range(least, most)));
}

CommandLine::Check CommandLine::Check::oneOf(std::initializer_list<const char*> words) {
  return Check(std::make_shared<CLI::Validator>(CLI::IsMember(words)));
}

CommandLine::Check CommandLine::Check::existingFile() {
  return Check(std::make_shared<CLI::Validator>(CLI::ExistingFile));
}

CommandLine::Option& CommandLine::Option::check(const Check& check) {
  option_->check(*check.validator_);
  return *this;
}

// Works one way: if --mode needs --play, --mode alone is refused while --play alone still parses.
CommandLine::Option& CommandLine::Option::needs(const Option& other) {
  option_->needs(other.option_);
  return *this;
}

// Tells presence, not value: --seed 0 counts as given although the variable was 0 already.
bool CommandLine::Option::given() const { return static_cast<bool>(*option_); }

CommandLine::CommandLine(const std::string& description, const std::string& programName)
    : app_(std::make_unique<CLI::App>(description, programName)) {}

// Defined here because unique_ptr can delete CLI::App only where that type is complete.
CommandLine::~CommandLine() = default;

CommandLine::Option CommandLine::flag(const std::string& name, bool& value, const std::string& help) {
  return Option(app_->add_flag(name, value, help));
}
CommandLine::Option CommandLine::option(const std::string& name, std::string& value, const std::string& help) {
  return Option(app_->add_option(name, value, help));
}
CommandLine::Option CommandLine::option(const std::string& name, int& value, const std::string& help) {
  return Option(app_->add_option(name, value, help));
}
CommandLine::Option CommandLine::option(const std::string& name, double& value, const std::string& help) {
  return Option(app_->add_option(name, value, help));
}
CommandLine::Option CommandLine::option(const std::string& name, uint64_t& value, const std::string& help) {
  return Option(app_->add_option(name, value, help));
}

CommandLine::Outcome CommandLine::parse(int argc, char** argv) {
  // CallForHelp derives from ParseError, so it is caught first; the other way round --help would
  // come out as Refused.
  try {
    app_->parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    message_ = app_->help();
    return Outcome::HelpAsked;
  } catch (const CLI::ParseError& e) {
    message_ = e.what();
    return Outcome::Refused;
  }
  return Outcome::Parsed;
}

}  // namespace app
