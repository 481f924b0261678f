#include "ra_riz/model/collection.h"

#include <algorithm>
#include <vector>

#include "ra_riz/model/error.h"
#include "ra_riz/model/internal/chunk_sums.h"

namespace ra_riz {

static_assert(Collection::kNodeSize <= 48, "a node per item: keep it small");

Collection::Collection() : sums_(std::make_unique<ChunkSums>()) {}

// Entries an iterator still stands on outlive the collection, detached, so that
// the loop ends at its next step instead of reading the freed chunks.
Collection::~Collection() {
  for (const auto& chunk : chunks_) {
    for (Node* node : chunk->items) detach(node, nullptr);
  }
}

void Collection::release(Node* node) {
  // Iterative: a long run of removed entries may hold each other in a chain.
  while (node != nullptr && --node->holders == 0) {
    Node* next = node->next;
    delete node;
    node = next;
  }
}

void Collection::detach(Node* node, Node* next) {
  if (node->holders == 1) {
    delete node;
    return;
  }
  node->member = false;
  node->next = next;
  if (next != nullptr) ++next->holders;
  --node->holders;
}

// Chunks from `chunk` on changed places: their numbers and the sums are rebuilt.
// That happens when a chunk splits (once per kChunkMax / 2 inserts at most) or
// empties.
void Collection::renumberFrom(std::size_t chunk) {
  for (std::size_t i = chunk; i < chunks_.size(); ++i) chunks_[i]->index = i;
  sums_->rebuild(chunks_.size(), [this](std::size_t i) { return chunks_[i]->items.size(); });
}

Collection::const_iterator& Collection::const_iterator::operator++() {
  Node* const from = node_;
  Node* to = nullptr;
  if (from->member) {
    const Chunk* chunk = from->chunk;
    // The entry is where it was last seen unless the loop's body moved it.
    if (offset_ >= chunk->items.size() || chunk->items[offset_] != from) {
      offset_ = static_cast<std::size_t>(std::find(chunk->items.begin(), chunk->items.end(), from) -
                                         chunk->items.begin());
    }
    if (++offset_ < chunk->items.size()) {
      to = chunk->items[offset_];
    } else if (chunk->index + 1 < chunk->owner->chunks_.size()) {
      to = chunk->owner->chunks_[chunk->index + 1]->items.front();
      offset_ = 0;
    }
  } else {
    to = from->next;
    while (to != nullptr && !to->member) to = to->next;
    offset_ = 0;
  }
  if (to != nullptr) ++to->holders;
  node_ = to;
  // Last: freeing `from` may free the value of an object whose destructor runs
  // host code.
  release(from);
  return *this;
}

Collection::const_iterator Collection::entry(Long position) const {
  if (position < 1 || position > Count()) throw Error(err::kSubscriptOutOfRange, u"Collection");
  const auto [chunk, offset] = sums_->locate(static_cast<std::size_t>(position - 1));
  const_iterator it(chunks_[chunk]->items[offset]);
  it.offset_ = offset;
  return it;
}

Collection::Node* Collection::nodeAt(std::size_t position) const {
  const auto [chunk, offset] = sums_->locate(position);
  return chunks_[chunk]->items[offset];
}

void Collection::insertAt(std::size_t position, Node* node) {
  if (chunks_.empty()) {
    chunks_.push_back(std::make_unique<Chunk>());
    chunks_.back()->owner = this;
    renumberFrom(0);
  }
  // The end of the collection belongs to the last chunk.
  auto [chunk, offset] = position == count_
                             ? std::pair{chunks_.size() - 1, chunks_.back()->items.size()}
                             : sums_->locate(position);
  Chunk& target = *chunks_[chunk];
  if (chunk + 1 == chunks_.size() && offset == kChunkMax) {
    // Appending to a full last chunk starts the next one: a collection filled in
    // order keeps full chunks, and the sums grow by one entry instead of being rebuilt.
    auto next = std::make_unique<Chunk>();
    next->owner = this;
    next->index = chunks_.size();
    next->items.push_back(node);
    node->chunk = next.get();
    chunks_.push_back(std::move(next));
    ++count_;
    sums_->append(1);
    return;
  }
  target.items.insert(target.items.begin() + static_cast<std::ptrdiff_t>(offset), node);
  node->chunk = &target;
  ++count_;
  if (target.items.size() <= kChunkMax) {
    sums_->add(chunk, 1);
    return;
  }
  auto upper = std::make_unique<Chunk>();
  upper->owner = this;
  const auto half = target.items.begin() + static_cast<std::ptrdiff_t>(kChunkMax / 2);
  upper->items.assign(half, target.items.end());
  target.items.erase(half, target.items.end());
  for (Node* moved : upper->items) moved->chunk = upper.get();
  chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(chunk + 1), std::move(upper));
  renumberFrom(chunk + 1);
}

void Collection::eraseAt(std::size_t position) {
  const auto [chunk, offset] = sums_->locate(position);
  Chunk& target = *chunks_[chunk];
  Node* node = target.items[offset];
  target.items.erase(target.items.begin() + static_cast<std::ptrdiff_t>(offset));
  --count_;
  if (target.items.empty()) {
    chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(chunk));
    renumberFrom(chunk);
  } else {
    sums_->add(chunk, -1);
  }
  // Only a node that something else holds needs to know where the loop goes on.
  Node* next = nullptr;
  if (node->holders > 1 && position < count_) next = nodeAt(position);
  detach(node, next);
}

std::size_t Collection::positionOf(const Variant& index) const {
  if (const auto* key = index.getIf<String>()) {
    const auto found = byKey_.find(*key);
    if (found == byKey_.end()) throw Error(err::kInvalidProcedureCall, u"Collection");
    const Node* node = found->second;
    const Chunk& chunk = *node->chunk;
    const std::size_t position = sums_->before(chunk.index);
    const auto within = std::find(chunk.items.begin(), chunk.items.end(), node);
    return position + static_cast<std::size_t>(within - chunk.items.begin());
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
  const String* k = nullptr;
  if (!key.isMissing()) {
    k = key.getIf<String>();
    if (k == nullptr) throw Error(err::kTypeMismatch, u"Collection");
    if (byKey_.contains(*k)) throw Error(err::kDuplicateKey, u"Collection");
  }
  auto at = static_cast<std::size_t>(Count());
  if (!before.isMissing()) at = positionOf(before);
  if (!after.isMissing()) at = positionOf(after) + 1;
  auto node = std::make_unique<Node>();
  node->value = item;
  if (k != nullptr) {
    // Both maps first, so that a failure leaves the collection as it was. The key
    // may have come in use meanwhile: finding the position may run a host's code.
    const auto [entry, added] = byKey_.emplace(*k, node.get());
    if (!added) throw Error(err::kDuplicateKey, u"Collection");
    try {
      keyOf_.emplace(node.get(), &entry->first);
    } catch (...) {
      byKey_.erase(entry);
      throw;
    }
    node->keyed = true;
  }
  insertAt(at, node.release());
}

void Collection::Add(Variant&& item) {
  auto node = std::make_unique<Node>();
  node->value = std::move(item);
  insertAt(count_, node.release());
}

Variant Collection::Item(const Variant& index) const { return nodeAt(positionOf(index))->value; }

const Variant& Collection::at(Long position) const {
  if (position < 1 || position > Count()) throw Error(err::kSubscriptOutOfRange, u"Collection");
  return nodeAt(static_cast<std::size_t>(position - 1))->value;
}

void Collection::visitHeld(const std::function<void(const Dispatch&)>& visit) const {
  for (const auto& chunk : chunks_) {
    for (const Node* node : chunk->items) visitHeldIn(node->value, visit);
  }
}

void Collection::dropHeld() {
  // The items go once the collection is whole again: releasing one may run host
  // code that looks at it.
  std::vector<Variant> dropped;
  dropped.reserve(count_);
  while (count_ > 0) {
    Node* node = nodeAt(count_ - 1);
    dropped.push_back(std::move(node->value));
    node->value = Variant();
    eraseAt(count_ - 1);
  }
  byKey_.clear();
  keyOf_.clear();
}

void Collection::Remove(const Variant& index) {
  const std::size_t at = positionOf(index);
  const Node* node = nodeAt(at);
  if (node->keyed) {
    const auto key = keyOf_.find(node);
    byKey_.erase(byKey_.find(*key->second));
    keyOf_.erase(key);
  }
  eraseAt(at);
}

}  // namespace ra_riz
