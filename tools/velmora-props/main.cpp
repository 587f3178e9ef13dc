// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// velmora-props: shows what the game reads from a property file.
//   velmora-props FILE [STEP ...] [--string KEY | --int KEY | --float KEY | --has KEY]
// Each STEP is ELEMENT:NAME (split at the first ':'; NAME may be empty) and moves to the first
// direct child with that element name and Name attribute. Without a query the element reached is
// printed as JSON. Exit status: 0 done, 1 a step found nothing, 2 usage error or a file that cannot
// be read.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Json.h"
#include "platform/context/Context.h"
#include "platform/json/JsonString.h"
#include "props/PropertyTree.h"

namespace {

constexpr int kExitFailedStep = 1;
constexpr int kExitUsage = 2;
constexpr int kExitUnreadable = 2;

constexpr const char* kUsage =
    "usage: velmora-props FILE [ELEMENT:NAME ...] [--string KEY | --int KEY | --float KEY | --has KEY]\n";

enum class Query { kNone, kString, kInt, kFloat, kHas };

struct Request {
  std::string fileName;
  std::vector<std::pair<std::string, std::string>> steps;  // element name, Name text
  Query query = Query::kNone;
  std::string key;
};

std::optional<Query> QueryOption(std::string_view arg) {
  if (arg == "--string") return Query::kString;
  if (arg == "--int") return Query::kInt;
  if (arg == "--float") return Query::kFloat;
  if (arg == "--has") return Query::kHas;
  return std::nullopt;
}

std::optional<Request> ParseArguments(const std::vector<std::string_view>& args) {
  if (args.empty() || args[0].starts_with("--")) return std::nullopt;
  Request request;
  request.fileName = args[0];
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i].starts_with("--")) {
      const std::optional<Query> query = QueryOption(args[i]);
      // The query and its key end the command line.
      if (!query || i + 2 != args.size()) return std::nullopt;
      request.query = *query;
      request.key = args[i + 1];
      return request;
    }
    const std::size_t colon = args[i].find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    request.steps.emplace_back(args[i].substr(0, colon), args[i].substr(colon + 1));
  }
  return request;
}

std::string Answer(const props::PropertyNode& element, Query query, const std::string& key) {
  std::string out;
  switch (query) {
    case Query::kString:
      platform::json::AppendJsonString(element.GetString(key), out);
      break;
    case Query::kInt:
      out = std::to_string(element.GetInt(key));
      break;
    case Query::kFloat: {
      char text[64];
      std::snprintf(text, sizeof text, "%.9g", static_cast<double>(element.GetFloat(key)));
      out = text;
      break;
    }
    case Query::kHas:
      out = element.HasAttribute(key) ? "true" : "false";
      break;
    case Query::kNone:
      propstool::AppendJsonElement(&element, out);
      break;
  }
  return out;
}

int Run(const Request& request) {
  props::PropertyTree tree;
  if (const platform::Failure unread = tree.Load(request.fileName)) {
    std::fprintf(stderr, "velmora-props: cannot read %s: %s\n", request.fileName.c_str(), unread.reason.c_str());
    return kExitUnreadable;
  }
  const props::PropertyNode* element = tree.GetRoot();
  for (const auto& [elementName, nameText] : request.steps) {
    element = element == nullptr ? nullptr : element->FindChild(elementName, nameText);
    if (element == nullptr) {
      std::fprintf(stderr, "no element %s:%s\n", elementName.c_str(), nameText.c_str());
      return kExitFailedStep;
    }
  }
  if (element == nullptr && request.query != Query::kNone) {
    // The game would see no root at all: there is nothing to ask.
    std::fprintf(stderr, "no root element in %s\n", request.fileName.c_str());
    return kExitFailedStep;
  }
  std::string out;
  if (element == nullptr) {
    out = "null";
  } else {
    out = Answer(*element, request.query, request.key);
  }
  out += '\n';
  std::fwrite(out.data(), 1, out.size(), stdout);
  if (std::fflush(stdout) != 0) {
    std::perror("velmora-props: writing the output");
    return kExitFailedStep;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  const std::optional<Request> request = ParseArguments(args);
  if (!request) {
    std::fputs(kUsage, stderr);
    return kExitUsage;
  }
  platform::Context context;
  return Run(*request);
}
