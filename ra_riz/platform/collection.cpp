#include "ra_riz/platform/collection.h"

#include <vector>

#include "ra_riz/platform/error.h"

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
