/*
 * Holds the registered prototypes of one object kind and builds objects through them. Register
 * appends prototypes that the factory then owns, and AskPrototypes offers an element to them
 * newest first. The loaders parse a file or a text into an XmlDocEx, find the wanted element, and
 * hand it to CreateFrom. A file-based load that finds no element or builds nothing reports it
 * through FileFaultWatch, naming the file.
 */
#include "model/ObjectFactory.h"

#include <filesystem>

#include "core/FileFaults.h"
#include "core/Log.h"
#include "core/StringUtils.h"

#include "model/Control.h"
#include "model/XmlDocEx.h"
#include "modifiers/Modifier.h"
#include "modifiers/TimeWarp.h"
#include "properties/NumberRange.h"

namespace HLF {

template <class T>
ObjectFactory<T>::~ObjectFactory() {
  // The qualified call runs this class's Clear even if a derived class declares its own.
  ObjectFactory<T>::Clear();
}

template <class T>
void ObjectFactory<T>::Clear() {
  std::vector<T*> prototypes;
  // Swapping first leaves _prototypes empty while the prototypes' destructors run, so nothing can
  // reach one being deleted through the factory.
  prototypes.swap(_prototypes);
  for (T* prototype : prototypes) {
    delete prototype;
  }
}

template <class T>
bool ObjectFactory<T>::Register(T* prototype) {
  // A null prototype is refused with false and nothing is stored.
  if (!prototype) {
    return false;
  }
  _prototypes.push_back(prototype);
  return true;
}

template <class T>
T* ObjectFactory<T>::GetPrototype(int index) const {
  // Any out-of-range index, negative included, gives null rather than failing.
  if (index < 0 || index >= static_cast<int>(_prototypes.size())) {
    return nullptr;
  }
  return _prototypes[index];
}

template <class T>
T* ObjectFactory<T>::AskPrototypes(LLF::XmlElement& element) {
  // Reverse order makes the latest registration win. With A registered before B and both accepting
  // an element, B's object is returned.
  for (auto it = _prototypes.rbegin(); it != _prototypes.rend(); ++it) {
    if (T* made = (*it)->CreateFromXml(element)) {
      return made;
    }
  }
  return nullptr;
}

namespace {

// Reads a layout file; when it is there but does not parse, the reader's
// line (which names only the place) is followed by one naming the file.
bool LoadLayout(XmlDocEx& doc, const std::wstring& file) {
  // A missing file gets no extra line here; only a regular file that exists yet fails to load
  // does.
  if (doc.LoadFromFile(file)) return true;
  std::error_code error;
  // The error_code overload reports failure through error instead of throwing, and then answers
  // false.
  if (std::filesystem::is_regular_file(LLF::ToOsPath(file), error)) {
    LLF::Log::GetInstance().Write(L"Error: Layout file \"" + file +
                                  L"\" does not parse; the line before tells where (Line: counts from 0, "
                                  L"the file's first line being Line: 0).");
  }
  return false;
}

}  // namespace

template <class T>
T* ObjectFactory<T>::LoadObjectFromXml(const std::wstring& file, const std::wstring& path) {
  // Scoped to the whole load, so warnings raised while building name this file.
  const ReadingFile reading(file);
  XmlDocEx doc;
  if (!LoadLayout(doc, file)) {
    return nullptr;
  }
  LLF::XmlElement* element = doc.GetSection(path);
  if (!element) {
    LLF::FileFaultWatch::Report(file, L"it has no section \"" + path + L"\"");
    return nullptr;
  }
  T* made = CreateFrom(*element);
  if (!made) LLF::FileFaultWatch::Report(file, L"its section \"" + path + L"\" cannot be built");
  return made;
}

template <class T>
T* ObjectFactory<T>::LoadNamedObjectFromXml(const std::wstring& file, const std::wstring& path,
                                            const std::wstring& name) {
  const ReadingFile reading(file);
  XmlDocEx doc;
  if (!LoadLayout(doc, file)) {
    return nullptr;
  }
  LLF::XmlElement* section = doc.GetSection(path);
  // The name is matched only among the section's direct children; the first match wins.
  LLF::XmlElement* element = section ? XmlDocEx::FindNamedChild(*section, name) : nullptr;
  if (!element) {
    LLF::FileFaultWatch::Report(file, L"it has no control \"" + name + L"\" in section \"" + path + L"\"");
    return nullptr;
  }
  T* made = CreateFrom(*element);
  if (!made) LLF::FileFaultWatch::Report(file, L"its control \"" + name + L"\" cannot be built");
  return made;
}

template <class T>
T* ObjectFactory<T>::LoadObjectFromXmlText(const std::wstring& text) {
  XmlDocEx doc;
  if (!doc.Parse(text)) {
    return nullptr;
  }
  LLF::XmlElement* element = doc.GetDocumentElement();
  // A parse leaving no non-comment top element builds nothing and reports nothing.
  return element ? CreateFrom(*element) : nullptr;
}

// The template members are defined in this file, so each kind used elsewhere is instantiated here.
template class ObjectFactory<Control>;
template class ObjectFactory<Modifier>;
template class ObjectFactory<TimeWarp>;

}  // namespace HLF
