/*
 * Selects one player profile element from the game and reads and writes its variables by walking
 * element paths beneath it. Segments splits a path on either slash; FindPath walks or extends the
 * tree one segment at a time; SetVar, GetVar, RemoveVar and the two listing methods all reach
 * their element through it. Each accessor first checks _profile and logs through LogNotSelected
 * when it is null. Changes stay in memory until Save asks the game to write its configs.
 */
#include "shell/Player.h"

#include "core/Log.h"
#include "shell/Game.h"
#include "xml/XmlElement.h"

namespace HLF {

namespace {

bool IsSeparator(wchar_t c) {
  return c == L'/' || c == L'\\';
}

// The path's segments, empty ones left out.
std::vector<std::wstring> Segments(const std::wstring& path) {
  std::vector<std::wstring> segments;
  std::wstring segment;
  // For example, "\a//b\" gives {"a", "b"}: each separator closes a nonempty segment, and runs of
  // separators add nothing.
  for (wchar_t c : path) {
    if (IsSeparator(c)) {
      if (!segment.empty()) {
        segments.push_back(segment);
      }
      segment.clear();
    } else {
      segment.push_back(c);
    }
  }
  // The last segment has no separator after it and is pushed here.
  if (!segment.empty()) {
    segments.push_back(segment);
  }
  return segments;
}

void LogNotSelected(const wchar_t* operation, const wchar_t* what) {
  LLF::Log::GetInstance().Write(std::wstring(L"Error: Player::") + operation +
                                L" - Player is not selected to " + what + L" his vars.");
}

}  // namespace

Player::Player(const std::wstring& name) {
  SetPlayer(name);
}

bool Player::IsXmlName(const std::wstring& name) {
  if (name.empty()) {
    return false;
  }
  for (size_t i = 0; i < name.size(); ++i) {
    const wchar_t c = name[i];
    const bool letter = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'_';
    const bool digit = c >= L'0' && c <= L'9';
    // A digit is accepted only after index 0, so "a1" passes while "1a" and "a-b" fail; letters
    // outside A to Z are refused as well.
    if (!letter && !(digit && i > 0)) {
      return false;
    }
  }
  return true;
}

bool Player::SetPlayer(const std::wstring& name) {
  Game* game = Game::GetInstance();
  _profile = nullptr;
  if (game) {
    // An empty name selects the current profile. A failed lookup or a missing Game leaves the
    // handle unselected, because _profile was nulled first.
    _profile = name.empty() ? game->GetCurrentProfile() : game->FindProfile(name);
  }
  if (!_profile) {
    LLF::Log::GetInstance().Write(L"Error: Player::SetPlayer - there is no player with name \"" + name +
                                  L"\"");
  }
  return _profile != nullptr;
}

LLF::XmlElement* Player::FindPath(const std::wstring& path, bool create) {
  const std::vector<std::wstring> segments = Segments(path);
  if (segments.empty()) {
    return nullptr;  // the profile itself holds no variables
  }
  LLF::XmlElement* element = _profile;
  for (const std::wstring& segment : segments) {
    LLF::XmlElement* next = nullptr;
    // The first non-comment child with the segment's name is taken; later children with the same
    // name are never reached.
    for (int i = 0; i < element->GetChildsCount() && !next; ++i) {
      LLF::XmlElement* child = element->GetChild(i);
      if (!child->IsComment() && child->GetName() == segment) {
        next = child;
      }
    }
    if (!next) {
      if (!create) {
        return nullptr;
      }
      // With create, each missing segment is appended as a new child and the walk goes on inside
      // it, so "a/b" on an empty profile adds a, then b under a.
      next = element->AddChild(segment);
    }
    element = next;
  }
  return element;
}

void Player::SetVar(const std::wstring& path, const std::wstring& attribute, const std::wstring& value) {
  if (!_profile) {
    LogNotSelected(L"SetVar", L"change");
    return;
  }
  const std::vector<std::wstring> segments = Segments(path);
  // An empty attribute is valid because it addresses the element's text, but an empty path is not,
  // since FindPath returns null for it.
  bool valid = !segments.empty() && (attribute.empty() || IsXmlName(attribute));
  for (const std::wstring& segment : segments) {
    valid = valid && IsXmlName(segment);
  }
  if (!valid) {
    LLF::Log::GetInstance().Write(L"Error: Player::SetVar - invalid key \"" + path + L"\" \"" + attribute +
                                  L"\"; nothing is written.");
    return;
  }
  // The checks above ensure a non-empty path, so FindPath with create returns an element here.
  LLF::XmlElement* element = FindPath(path, true);
  if (attribute.empty()) {
    element->SetText(value);
  } else if (LLF::XmlAttribute* existing = element->GetAttribute(attribute)) {
    existing->SetValue(value);
  } else {
    element->AddAttribute(attribute, value);
  }
}

bool Player::GetVar(const std::wstring& path, const std::wstring& attribute, std::wstring& value) {
  if (!_profile) {
    LogNotSelected(L"GetVar", L"get");
    return false;
  }
  // GetVar does not check names: a key that is not an XML name simply finds no element and returns
  // false.
  LLF::XmlElement* element = FindPath(path, false);
  if (!element) {
    return false;
  }
  if (attribute.empty()) {
    value = element->GetText();
    return true;
  }
  const LLF::XmlAttribute* found = element->GetAttribute(attribute);
  if (!found) {
    return false;
  }
  value = found->GetValue();
  return true;
}

bool Player::RemoveVar(const std::wstring& path, const std::wstring& attribute) {
  if (!_profile) {
    LogNotSelected(L"RemoveVar", L"change");
    return false;
  }
  // An empty attribute gives null at once, so this can remove only attributes, never an element's
  // text.
  LLF::XmlElement* element = attribute.empty() ? nullptr : FindPath(path, false);
  if (!element || !element->GetAttribute(attribute)) {
    return false;
  }
  return element->RemoveAttribute(attribute);
}

std::vector<std::wstring> Player::GetPathChilds(const std::wstring& path) {
  std::vector<std::wstring> names;
  if (!_profile) {
    LogNotSelected(L"GetPathChilds", L"get");
    return names;
  }
  // An empty or unknown path gives an empty list, the same as an element without children.
  if (LLF::XmlElement* element = FindPath(path, false)) {
    for (int i = 0; i < element->GetChildsCount(); ++i) {
      const LLF::XmlElement* child = element->GetChild(i);
      if (!child->IsComment()) {
        names.push_back(child->GetName());
      }
    }
  }
  return names;
}

std::vector<std::wstring> Player::GetPathAttributes(const std::wstring& path) {
  std::vector<std::wstring> names;
  if (!_profile) {
    LogNotSelected(L"GetPathAttributes", L"get");
    return names;
  }
  // As with children, a path that finds no element gives an empty list.
  if (LLF::XmlElement* element = FindPath(path, false)) {
    for (int i = 0; i < element->GetAttributesCount(); ++i) {
      names.push_back(element->GetAttribute(i)->GetName());
    }
  }
  return names;
}

void Player::Save() {
  // With no Game instance, nothing is saved and no error is logged.
  if (Game* game = Game::GetInstance()) {
    game->SaveConfigs();
  }
}

}  // namespace HLF
