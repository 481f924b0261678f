#include "ra_riz/platform/collection.h"

#include "ra_riz/platform/error.h"

namespace ra_riz {

std::size_t Collection::positionOf(const Variant& index) const {
  if (const String* key = index.getIf<String>()) {
    const auto found = byKey_.find(*key);
    if (found == byKey_.end()) throw Error(err::kInvalidProcedureCall, u"Collection");
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i] == found->second) return i;
    }
  }
  const Long position = index.toLong();
  if (position < 1 || position > Count()) throw Error(err::kSubscriptOutOfRange, u"Collection");
  return static_cast<std::size_t>(position - 1);
}

void Collection::Add(const Variant& item, const Variant& key, const Variant& before,
                     const Variant& after) {
  if (!before.isMissing() && !after.isMissing()) {
    throw Error(err::kInvalidProcedureCall, u"Collection");
  }
  auto entry = std::make_shared<Entry>(Entry{item, std::nullopt});
  if (!key.isMissing()) {
    const String* text = key.getIf<String>();
    if (text == nullptr) throw Error(err::kTypeMismatch, u"Collection");
    if (byKey_.contains(*text)) throw Error(err::kDuplicateKey, u"Collection");
    entry->key = *text;
  }
  std::size_t at = entries_.size();
  if (!before.isMissing()) at = positionOf(before);
  if (!after.isMissing()) at = positionOf(after) + 1;
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), entry);
  if (entry->key) byKey_.emplace(*entry->key, entry);
}

Variant Collection::Item(const Variant& index) const { return entries_[positionOf(index)]->value; }

void Collection::Remove(const Variant& index) {
  const std::size_t at = positionOf(index);
  if (entries_[at]->key) byKey_.erase(*entries_[at]->key);
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
}

Variant Collection::invoke(StringView name, InvokeKind kind, std::span<Variant> args) {
  auto arg = [&](std::size_t i) -> Variant { return i < args.size() ? args[i] : Missing{}; };
  if (name == u"Count" && args.empty() && kind != InvokeKind::PropertyLet) return Count();
  if (name == u"Item" && args.size() == 1 && kind != InvokeKind::PropertyLet) return Item(args[0]);
  if (name == u"Add" && kind == InvokeKind::Method && !args.empty() && args.size() <= 4) {
    Add(arg(0), arg(1), arg(2), arg(3));
    return {};
  }
  if (name == u"Remove" && kind == InvokeKind::Method && args.size() == 1) {
    Remove(args[0]);
    return {};
  }
  if (name == u"Count" || name == u"Item" || name == u"Add" || name == u"Remove") {
    throw Error(err::kWrongArgumentCount, u"Collection");
  }
  throwNoSuchMember(name);
}

}  // namespace ra_riz
