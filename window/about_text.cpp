/*
 * Builds the text from pairs of an empty line and a filled one, so it opens with a blank line and
 * ends with a line break.
 */
#include "window/about_text.h"

#include <array>

#include "base/version.h"

namespace pinloom::window {

std::string AboutText() {
  const std::array<std::string, 14> lines{
      "", "★Pinloom★",
      "", "S3F9454 初始化程序生成器",
      "", "版本 " + std::string(kShortVersion),
      "", "技术交流：" + std::string(kContactAddress),
      "", "☆Pinloom 开发组☆",
      "", "问题反馈：" + std::string(kIssuePage),
      "", "项目主页：" + std::string(kProjectSite),
  };
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace pinloom::window
