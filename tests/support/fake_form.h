// The window as the core sees it: the ten field texts, each field's change reaction run as the
// window runs it (on a real change only, nested inside SetText), and one ordered log of every
// text written and every message shown.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/form_fields.h"
#include "calc/reactions.h"
#include "config/entry_fields.h"
#include "config/settings.h"

namespace pinloom::test {

class FakeForm : public FormFields {
 public:
  // The window's texts as it opens.
  FakeForm() {
    for (std::size_t i = 0; i < texts_.size(); ++i)
      texts_[i] = std::string(config::FieldStartText(static_cast<Field>(i)));
  }
  // The entry texts of SETTINGS, the figures as the window opens.
  explicit FakeForm(const config::Settings& settings) : FakeForm() {
    for (const auto& [member, entry] : config::kTextSettings) Preset(entry.field, settings.*member);
  }

  std::string Text(Field field) const override { return texts_[Index(field)]; }

  void SetText(Field field, const std::string& text) override {
    if (recording) log.push_back(std::string(config::FieldName(field)) + "=" + text);
    if (texts_[Index(field)] == text) return;
    texts_[Index(field)] = text;
    if (const auto own = reactions.find(field); own != reactions.end()) {
      if (own->second) own->second();
      return;
    }
    calc::ReactToChange(field, *this, inputs);
  }

  void ShowMessage(std::string_view message) override {
    if (recording) log.push_back("message " + std::string(message));
  }

  // Puts a text in place without running its reaction, as if it had always been there.
  void Preset(Field field, std::string text) { texts_[Index(field)] = std::move(text); }

  // Stands in for the window's reaction of a field; an empty function runs none.
  void ReplaceReaction(Field field, std::function<void()> reaction) {
    reactions[field] = std::move(reaction);
  }

  calc::ReactionInputs inputs;  // the divider, the PWM clock and '.' as the decimal separator
  std::vector<std::string> log;
  bool recording = true;  // off where only the work counts, as in a benchmark

 private:
  static std::size_t Index(Field field) { return static_cast<std::size_t>(field); }
  std::array<std::string, 10> texts_;
  std::map<Field, std::function<void()>> reactions;
};

}  // namespace pinloom::test
