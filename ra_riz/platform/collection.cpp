#include "ra_riz/platform/collection.h"

#include <vector>

#include "ra_riz/platform/error.h"
#include "ra_riz/platform/member_table.h"

namespace ra_riz {
namespace {

template <typename Node>
std::size_t sizeOf(const Node* node) {
  return node != nullptr ? node->size : 0;
}

template <typename Node>
void update(Node* node) {
  node->size = 1 + sizeOf(node->left) + sizeOf(node->right);
  if (node->left != nullptr) node->left->parent = node;
  if (node->right != nullptr) node->right->parent = node;
}

// Splits a tree into its first `count` entries and the rest.
template <typename Node>
void split(Node* tree, std::size_t count, Node*& first, Node*& rest) {
  if (tree == nullptr) {
    first = rest = nullptr;
    return;
  }
  if (sizeOf(tree->left) >= count) {
    split(tree->left, count, first, tree->left);
    rest = tree;
  } else {
    split(tree->right, count - sizeOf(tree->left) - 1, tree->right, rest);
    first = tree;
  }
  update(tree);
}

// Joins two trees, every entry of `first` coming before every entry of `rest`.
template <typename Node>
Node* merge(Node* first, Node* rest) {
  if (first == nullptr) return rest;
  if (rest == nullptr) return first;
  if (first->priority > rest->priority) {
    first->right = merge(first->right, rest);
    update(first);
    return first;
  }
  rest->left = merge(first, rest->left);
  update(rest);
  return rest;
}

}  // namespace

Collection::~Collection() {
  std::vector<Node*> pending;
  if (root_ != nullptr) pending.push_back(root_);
  while (!pending.empty()) {
    Node* node = pending.back();
    pending.pop_back();
    if (node->left != nullptr) pending.push_back(node->left);
    if (node->right != nullptr) pending.push_back(node->right);
    delete node;
  }
}

const Collection::Node* Collection::successor(const Node* node) {
  if (node->right != nullptr) {
    node = node->right;
    while (node->left != nullptr) node = node->left;
    return node;
  }
  while (node->parent != nullptr && node == node->parent->right) node = node->parent;
  return node->parent;
}

Collection::Node* Collection::nodeAt(std::size_t position) const {
  Node* node = root_;
  for (;;) {
    const std::size_t left = sizeOf(node->left);
    if (position == left) return node;
    if (position < left) {
      node = node->left;
    } else {
      position -= left + 1;
      node = node->right;
    }
  }
}

void Collection::insertAt(std::size_t position, Node* node) {
  random_ ^= random_ << 13;
  random_ ^= random_ >> 7;
  random_ ^= random_ << 17;
  node->priority = random_;
  Node* first = nullptr;
  Node* rest = nullptr;
  split(root_, position, first, rest);
  root_ = merge(merge(first, node), rest);
  root_->parent = nullptr;
}

void Collection::eraseAt(std::size_t position) {
  Node* first = nullptr;
  Node* rest = nullptr;
  Node* middle = nullptr;
  split(root_, position, first, rest);
  split(rest, 1, middle, rest);
  root_ = merge(first, rest);
  if (root_ != nullptr) root_->parent = nullptr;
  delete middle;
}

std::size_t Collection::positionOf(const Variant& index) const {
  if (const String* key = index.getIf<String>()) {
    const auto found = byKey_.find(*key);
    if (found == byKey_.end()) throw Error(err::kInvalidProcedureCall, u"Collection");
    const Node* node = found->second;
    std::size_t position = sizeOf(node->left);
    for (; node->parent != nullptr; node = node->parent) {
      if (node == node->parent->right) position += sizeOf(node->parent->left) + 1;
    }
    return position;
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
  std::optional<String> text;
  if (!key.isMissing()) {
    const String* k = key.getIf<String>();
    if (k == nullptr) throw Error(err::kTypeMismatch, u"Collection");
    if (byKey_.contains(*k)) throw Error(err::kDuplicateKey, u"Collection");
    text = *k;
  }
  std::size_t at = static_cast<std::size_t>(Count());
  if (!before.isMissing()) at = positionOf(before);
  if (!after.isMissing()) at = positionOf(after) + 1;
  auto node = std::make_unique<Node>();
  node->value = item;
  node->key = std::move(text);
  if (node->key) byKey_.emplace(*node->key, node.get());
  insertAt(at, node.release());
}

Variant Collection::Item(const Variant& index) const { return nodeAt(positionOf(index))->value; }

const Variant& Collection::at(Long position) const {
  if (position < 1 || position > Count()) throw Error(err::kSubscriptOutOfRange, u"Collection");
  return nodeAt(static_cast<std::size_t>(position - 1))->value;
}

void Collection::Remove(const Variant& index) {
  const std::size_t at = positionOf(index);
  const Node* node = nodeAt(at);
  if (node->key) byKey_.erase(*node->key);
  eraseAt(at);
}

namespace {

using M = InvokeKind;

constexpr MemberEntry<Collection> kCollectionMembers[] = {
    {u"Add", M::Method, 1, 4,
     [](Collection& c, CallArgs& a) -> Variant {
       c.Add(a.get<Variant>(0), a.get<Variant>(1, Missing{}), a.get<Variant>(2, Missing{}),
             a.get<Variant>(3, Missing{}));
       return {};
     }},
    {u"Item", M::PropertyGet, 1, 1,
     [](Collection& c, CallArgs& a) -> Variant { return c.Item(a.get<Variant>(0)); }},
    // The default member, so that c(1) and c("key") read an item.
    {u"", M::PropertyGet, 1, 1,
     [](Collection& c, CallArgs& a) -> Variant { return c.Item(a.get<Variant>(0)); }},
    {u"Remove", M::Method, 1, 1,
     [](Collection& c, CallArgs& a) -> Variant {
       c.Remove(a.get<Variant>(0));
       return {};
     }},
    {u"Count", M::PropertyGet, 0, 0, [](Collection& c, CallArgs&) -> Variant { return c.Count(); }},
};

}  // namespace

// The platform's collection matches its member names exactly, unlike the library's
// classes, and reports a known member used the wrong way as a wrong argument count.
Variant Collection::invoke(StringView name, InvokeKind kind, std::span<Variant> args) {
  const bool reading = kind == M::Method || kind == M::PropertyGet;
  bool known = false;
  for (const auto& entry : kCollectionMembers) {
    if (name != entry.name) continue;
    known = true;
    const bool entryReads = entry.kind == M::Method || entry.kind == M::PropertyGet;
    const auto count = static_cast<int>(args.size());
    if (reading != entryReads || count < entry.minArgs || count > entry.maxArgs) break;
    CallArgs callArgs(args);
    return entry.call(*this, callArgs);
  }
  if (known) throw Error(err::kWrongArgumentCount, u"Collection");
  throwNoSuchMember(name);
}

}  // namespace ra_riz
