/*
 * Keeps the entries as heap nodes held by pointer in a row of chunks, with a Fenwick tree over the
 * chunk sizes, so a 0-based position maps to a chunk and an offset in a logarithmic number of
 * steps. Add, Item and Remove first turn a 1-based position or a key into a 0-based position
 * through positionOf, then insertAt, nodeAt and eraseAt do the positional work. byKey_ maps each
 * key straight to its node, and every node points back to its chunk, so a key's position can be
 * rebuilt. A chunk over kChunkMax splits and an empty chunk is dropped, both followed by a full
 * renumberFrom; every other size change is one addToChunk.
 */
#include "ra_riz/platform/collection.h"

#include <algorithm>
#include <vector>

#include "ra_riz/platform/error.h"
#include "ra_riz/platform/member_table.h"

namespace ra_riz {

// Chunks hold raw node pointers, so the nodes are deleted here; the chunks themselves go with
// chunks_.
Collection::~Collection() {
  for (const auto& chunk : chunks_) {
    for (Node* node : chunk->items) delete node;
  }
}

void Collection::addToChunk(std::size_t chunk, long delta) {
  // Slot c + 1 holds chunk c, and i & (~i + 1) is the lowest set bit of i; for chunk 2 in a tree
  // of size 9 the loop touches slots 3, 4 and 8.
  for (std::size_t i = chunk + 1; i < fenwick_.size(); i += i & (~i + 1)) {
    // The detour through long lets a delta of -1 subtract.
    fenwick_[i] = static_cast<std::size_t>(static_cast<long>(fenwick_[i]) + delta);
  }
}

// Chunks from `chunk` on changed places: their numbers and the sums are rebuilt.
// That happens when a chunk splits (once per kChunkMax / 2 inserts at most) or
// empties.
void Collection::renumberFrom(std::size_t chunk) {
  // The index must be right before an iterator or positionOf uses it to find a chunk's neighbours
  // or its preceding chunks.
  for (std::size_t i = chunk; i < chunks_.size(); ++i) chunks_[i]->index = i;
  fenwick_.assign(chunks_.size() + 1, 0);
  // A linear build: each slot adds its own chunk's size, then pushes its total to its parent i +
  // lowbit(i), which comes later, so every slot is complete when it is reached. Sizes 5, 7, 2 give
  // slots 5, 12, 2.
  for (std::size_t i = 1; i < fenwick_.size(); ++i) {
    fenwick_[i] += chunks_[i - 1]->items.size();
    const std::size_t parent = i + (i & (~i + 1));
    if (parent < fenwick_.size()) fenwick_[parent] += fenwick_[i];
  }
}

Collection::const_iterator& Collection::const_iterator::operator++() {
  const Chunk& chunk = *node_->chunk;
  // The entry is where it was last seen unless the loop's body moved it.
  if (offset_ >= chunk.items.size() || chunk.items[offset_] != node_) {
    // A linear search of one chunk at most, since the node's back pointer names the chunk it is in
    // now.
    offset_ = static_cast<std::size_t>(std::find(chunk.items.begin(), chunk.items.end(), node_) -
                                       chunk.items.begin());
  }
  if (++offset_ < chunk.items.size()) {
    node_ = chunk.items[offset_];
  } else if (chunk.index + 1 < owner_->chunks_.size()) {
    node_ = owner_->chunks_[chunk.index + 1]->items.front();
    offset_ = 0;
  } else {
    // A null node compares equal to end().
    node_ = nullptr;
  }
  return *this;
}

// A binary descent: step starts at the largest power of two below the tree size, and a slot is
// taken when its sum still fits, its sum then being subtracted. With sizes 5, 7, 2 and position 6,
// slot 2 (12) does not fit and slot 1 (5) does, giving chunk 1, offset 1. Position equal to count_
// would land one past the last chunk, which is why insertAt handles the end itself.
std::pair<std::size_t, std::size_t> Collection::locate(std::size_t position) const {
  // The last chunk whose preceding positions number at most `position`.
  std::size_t chunk = 0;
  std::size_t step = 1;
  while (step * 2 < fenwick_.size()) step *= 2;
  for (; step > 0; step /= 2) {
    if (chunk + step < fenwick_.size() && fenwick_[chunk + step] <= position) {
      chunk += step;
      position -= fenwick_[chunk];
    }
  }
  return {chunk, position};
}

// No range check: the position must be below count_, as positionOf and at ensure.
Collection::Node* Collection::nodeAt(std::size_t position) const {
  const auto [chunk, offset] = locate(position);
  return chunks_[chunk]->items[offset];
}

void Collection::insertAt(std::size_t position, Node* node) {
  // The first insert makes one empty chunk and sizes the tree for it.
  if (chunks_.empty()) {
    chunks_.push_back(std::make_unique<Chunk>());
    renumberFrom(0);
  }
  // The end of the collection belongs to the last chunk.
  auto [chunk, offset] = position == count_
                             ? std::pair{chunks_.size() - 1, chunks_.back()->items.size()}
                             : locate(position);
  Chunk& target = *chunks_[chunk];
  // Moves at most kChunkMax pointers of one chunk.
  target.items.insert(target.items.begin() + static_cast<std::ptrdiff_t>(offset), node);
  node->chunk = &target;
  ++count_;
  if (target.items.size() <= kChunkMax) {
    addToChunk(chunk, 1);
    return;
  }
  // An over-full chunk of 513 keeps its first 256 and hands the other 257, with their back
  // pointers, to a new chunk placed right after it.
  auto upper = std::make_unique<Chunk>();
  const auto half = target.items.begin() + static_cast<std::ptrdiff_t>(kChunkMax / 2);
  upper->items.assign(half, target.items.end());
  target.items.erase(half, target.items.end());
  for (Node* moved : upper->items) moved->chunk = upper.get();
  chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(chunk + 1), std::move(upper));
  // Later chunks moved up one place, so the rebuild starts at the new chunk; it recounts every
  // slot, the shrunk target's too.
  renumberFrom(chunk + 1);
}

void Collection::eraseAt(std::size_t position) {
  // The position must be valid; Remove checks it.
  const auto [chunk, offset] = locate(position);
  Chunk& target = *chunks_[chunk];
  Node* node = target.items[offset];
  target.items.erase(target.items.begin() + static_cast<std::ptrdiff_t>(offset));
  --count_;
  // Dropping an empty chunk keeps every chunk non-empty for begin() and operator++.
  if (target.items.empty()) {
    chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(chunk));
    renumberFrom(chunk);
  } else {
    addToChunk(chunk, -1);
  }
  // The node is deleted last, once the structure no longer reaches it; its key must already be out
  // of byKey_.
  delete node;
}

std::size_t Collection::positionOf(const Variant& index) const {
  // Text always means a key, looked up exactly; an unknown key is error 5.
  if (const String* key = index.getIf<String>()) {
    const auto found = byKey_.find(*key);
    if (found == byKey_.end()) throw Error(err::kInvalidProcedureCall, u"Collection");
    const Node* node = found->second;
    const Chunk& chunk = *node->chunk;
    std::size_t position = 0;
    // The sum of the sizes of all chunks before this one; for chunk index 2 with sizes 5, 7, 2 it
    // reads slot 2 alone, 12.
    for (std::size_t i = chunk.index; i > 0; i -= i & (~i + 1)) position += fenwick_[i];
    const auto within = std::find(chunk.items.begin(), chunk.items.end(), node);
    return position + static_cast<std::size_t>(within - chunk.items.begin());
  }
  // Any other variant is a 1-based position; outside 1..Count it is error 9.
  const Long position = index.toLong();
  if (position < 1 || position > Count()) throw Error(err::kSubscriptOutOfRange, u"Collection");
  return static_cast<std::size_t>(position - 1);
}

void Collection::Add(const Variant& item, const Variant& key, const Variant& before,
                     const Variant& after) {
  // Every check and positionOf runs before byKey_ or the chunks change, so a failing Add leaves
  // the collection as it was.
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
  // before takes that entry's place and pushes it back; after goes one past it.
  if (!before.isMissing()) at = positionOf(before);
  if (!after.isMissing()) at = positionOf(after) + 1;
  auto node = std::make_unique<Node>();
  node->value = item;
  node->key = std::move(text);
  // byKey_ holds a pointer it does not own; Remove erases the entry before the node is deleted.
  if (node->key) byKey_.emplace(*node->key, node.get());
  insertAt(at, node.release());
}

// Returns a copy; at returns a reference instead.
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

// Each entry gives a name, a kind, the allowed argument counts and a call; absent optional
// arguments of Add reach it as Missing, so Add treats them as not given.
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
  // A method call and a property read are interchangeable here; every entry is one of those, so
  // any other kind of a known name fails.
  const bool reading = kind == M::Method || kind == M::PropertyGet;
  bool known = false;
  for (const auto& entry : kCollectionMembers) {
    if (name != entry.name) continue;
    known = true;
    const bool entryReads = entry.kind == M::Method || entry.kind == M::PropertyGet;
    const auto count = static_cast<int>(args.size());
    // A known name used the wrong way stops the search, leaving known set.
    if (reading != entryReads || count < entry.minArgs || count > entry.maxArgs) break;
    CallArgs callArgs(args);
    return entry.call(*this, callArgs);
  }
  if (known) throw Error(err::kWrongArgumentCount, u"Collection");
  // throwNoSuchMember always throws, so nothing falls off the end.
  throwNoSuchMember(name);
}

}  // namespace ra_riz
