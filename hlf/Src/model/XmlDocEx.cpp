/*
 * Extends the XML document with section lookup, named-child lookup and variable substitution in
 * attribute values. Parse runs the base parse, then takes the first "vars" child of the document
 * element. ProcessVars copies that child and merges in the variables of its include commands.
 * Every other top-level child then has its attribute values rewritten recursively by
 * SubstituteVars, where "#name;" or "#name" running to the end stands for a variable's value and
 * "##" for a literal "#". A failure is logged and leaves the value as written.
 */
#include "model/XmlDocEx.h"

#include "core/Log.h"
#include "xml/XmlAttribute.h"

namespace HLF {

namespace {

const std::wstring kVars = L"vars";
const std::wstring kVar = L"var";
const std::wstring kInclude = L"include";
const std::wstring kName = L"name";
const std::wstring kValue = L"value";

// The element as the writer gives it, without the final line end, so it
// sits on the log line that names it.
std::wstring OneLine(const LLF::XmlElement& element) {
  std::wstring text = element.Serialize(std::wstring());
  // Both line-end characters are stripped, so a "\r\n" ending goes too.
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r')) {
    text.pop_back();
  }
  return text;
}

}  // namespace

LLF::XmlElement* XmlDocEx::GetSection(const std::wstring& path) {
  // The path is tried from the root first and then below a top element named "game", so "styles"
  // works with or without the "game" prefix.
  if (LLF::XmlElement* found = GetRoot()->GetChildByPath(path)) {
    return found;
  }
  LLF::XmlElement* document = GetDocumentElement();
  return document && document->GetName() == L"game" ? document->GetChildByPath(path) : nullptr;
}

LLF::XmlElement* XmlDocEx::GetDocumentElement() {
  LLF::XmlElement* root = GetRoot();
  // Comments before the top element are skipped; null means the root holds only comments.
  for (int i = 0; i < root->GetChildsCount(); ++i) {
    LLF::XmlElement* child = root->GetChild(i);
    if (!child->IsComment()) {
      return child;
    }
  }
  return nullptr;
}

LLF::XmlElement* XmlDocEx::FindNamedChild(LLF::XmlElement& parent, const std::wstring& name) {
  for (int i = 0; i < parent.GetChildsCount(); ++i) {
    LLF::XmlElement* child = parent.GetChild(i);
    const LLF::XmlAttribute* childName = child->GetAttribute(kName);
    // Children with no name attribute are passed over.
    if (childName && childName->GetValue() == name) {
      return child;
    }
  }
  return nullptr;
}

bool XmlDocEx::Parse(const std::wstring& text) {
  if (!LLF::XmlDoc::Parse(text)) {
    return false;
  }
  LLF::XmlElement* document = GetDocumentElement();
  if (!document) {
    // A text that parses but holds only comments is refused.
    return false;
  }
  LLF::XmlElement* vars = nullptr;
  // Only the first "vars" element is used; later ones are neither read nor substituted.
  for (int i = 0; i < document->GetChildsCount() && !vars; ++i) {
    LLF::XmlElement* child = document->GetChild(i);
    if (!child->IsComment() && child->GetName() == kVars) {
      vars = child;
    }
  }
  // With no variables the document is left exactly as parsed.
  if (!vars) {
    return true;
  }
  ProcessVars(vars);
  for (int i = 0; i < document->GetChildsCount(); ++i) {
    LLF::XmlElement* child = document->GetChild(i);
    // The vars element is not rewritten itself.
    if (child->GetName() != kVars) {
      ProcessElement(child);
    }
  }
  return true;
}

bool XmlDocEx::ProcessVars(LLF::XmlElement* vars) {
  // A copy, so included variables are added to the copy and never to the document.
  _vars = *vars;
  for (int i = 0; i < vars->GetChildsCount(); ++i) {
    const LLF::XmlElement* child = vars->GetChild(i);
    if (!child->IsComment() && child->GetName() == kInclude) {
      // Includes are read in order, and AddVar keeps the first variable of a name. Variables
      // written in the file win over included ones, and earlier includes win over later ones.
      Include(*child);
    }
  }
  return true;
}

void XmlDocEx::Include(const LLF::XmlElement& command) {
  const LLF::XmlAttribute* file = command.GetAttribute(std::wstring(L"file"));
  const LLF::XmlAttribute* path = command.GetAttribute(std::wstring(L"path"));
  // Both attributes are required; otherwise the command is logged on one line and skipped.
  if (!file || !path) {
    LLF::Log::GetInstance().Write(L"Error: No file or path attribute in include var command. Xml text: " +
                                  OneLine(command));
    return;
  }
  // The included file is a plain document: its own variables are not
  // applied to it, and the includes of the section are not followed, so
  // includes can neither loop nor multiply the files read.
  LLF::XmlDoc doc;
  // A file that fails to load, or lacks the section, adds nothing and logs nothing here.
  if (!doc.LoadFromFile(file->GetValue())) {
    return;
  }
  const LLF::XmlElement* section = doc.GetRoot()->GetChildByPath(path->GetValue());
  if (!section) {
    return;
  }
  for (int i = 0; i < section->GetChildsCount(); ++i) {
    const LLF::XmlElement* child = section->GetChild(i);
    // A var without a name attribute is skipped, so AddVar can rely on its name being present.
    if (!child->IsComment() && child->GetName() == kVar && child->GetAttribute(kName)) {
      AddVar(*child);
    }
  }
}

void XmlDocEx::AddVar(const LLF::XmlElement& var) {
  const std::wstring& name = var.GetAttribute(kName)->GetValue();
  // Any held child with that name blocks the new one, not only var elements.
  for (int i = 0; i < _vars.GetChildsCount(); ++i) {
    const LLF::XmlAttribute* held = _vars.GetChild(i)->GetAttribute(kName);
    if (held && held->GetValue() == name) {
      return;
    }
  }
  _vars.AddChild(var);
}

const LLF::XmlElement* XmlDocEx::FindVar(const std::wstring& name) const {
  for (int i = 0; i < _vars.GetChildsCount(); ++i) {
    const LLF::XmlElement* var = _vars.GetChild(i);
    // Only var elements count, so an include element cannot be taken for a variable.
    if (var->IsComment() || var->GetName() != kVar) {
      continue;
    }
    const LLF::XmlAttribute* held = var->GetAttribute(kName);
    if (held && held->GetValue() == name) {
      return var;
    }
  }
  return nullptr;
}

void XmlDocEx::ProcessElement(LLF::XmlElement* element) {
  for (int i = 0; i < element->GetAttributesCount(); ++i) {
    LLF::XmlAttribute* attribute = element->GetAttribute(i);
    // Only values holding a "#" are rewritten; the recursion below reaches every descendant, but
    // element text is never touched.
    if (attribute->GetValue().find(L'#') != std::wstring::npos) {
      attribute->SetValue(SubstituteVars(attribute->GetValue()));
    }
  }
  for (int i = 0; i < element->GetChildsCount(); ++i) {
    ProcessElement(element->GetChild(i));
  }
}

std::wstring XmlDocEx::SubstituteVars(const std::wstring& text) {
  if (text.find(L'#') == std::wstring::npos) {
    return text;
  }
  std::wstring result;
  result.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const wchar_t c = text[i];
    // A "#" as the last character is kept as written.
    if (c != L'#' || i + 1 == text.size()) {
      result += c;
      ++i;
      continue;
    }
    // "##" yields one literal "#", so "a##b" becomes "a#b".
    if (text[i + 1] == L'#') {
      result += L'#';
      i += 2;
      continue;
    }
    const size_t start = i + 1;
    // The name runs to the next ";" or to the end. With w set to 10, "#w;px" gives "10px" and "#w"
    // gives "10".
    const size_t semicolon = text.find(L';', start);
    const size_t end = semicolon == std::wstring::npos ? text.size() : semicolon;
    const std::wstring name = text.substr(start, end - start);
    const LLF::XmlElement* var = FindVar(name);
    if (!var) {
      LLF::Log::GetInstance().Write(L"Error: Unknown variable \"" + name + L"\" in text string \"" + text +
                                    L"\"");
      // The whole original text comes back, including parts already substituted, so the value
      // stays as written.
      return text;
    }
    const LLF::XmlAttribute* value = var->GetAttribute(kValue);
    if (!value) {
      LLF::Log::GetInstance().Write(L"Error: No \"value\" attribute in variable \"" + name +
                                    L"\" for text string \"" + text + L"\"");
      return text;
    }
    // The value is inserted as is, with no further substitution, so a value holding "#" stays
    // literal.
    result += value->GetValue();
    // Reading resumes after the ";", or stops when the name ran to the end.
    i = semicolon == std::wstring::npos ? text.size() : semicolon + 1;
  }
  return result;
}

}  // namespace HLF
