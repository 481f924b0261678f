// The keyed collection: its positions, keys and enumeration.
#include "ra_riz/model/collection.h"

#include <algorithm>
#include <vector>

#include "ra_riz/model/error.h"
#include "ra_riz/model/internal/chunk_sums.h"

namespace ra_riz {

static_assert(Collection::kNodeSize <= 48, "an item in place: keep it small");

Collection::Collection() : sums_(std::make_unique<ChunkSums>()) {}

// Entries an iterator still stands on outlive the collection, detached, so that
// the loop ends at its next step instead of reading the freed chunks.
Collection::~Collection() {
  for (const auto& chunk : chunks_) {
    for (Handle* handle : chunk->links) {
      if (handle != nullptr) detach(handle, nullptr);
    }
  }
}

Collection::Handle* Collection::Chunk::handleAt(std::size_t offset) {
  if (links.empty()) links.resize(values.size());
  Handle*& link = links[offset];
  if (link == nullptr) {
    auto handle = std::make_unique<Handle>();
    handle->value = std::move(values[offset]);
    values[offset] = Variant();
    handle->chunk = this;
    handle->offset = static_cast<std::uint32_t>(offset);
    link = handle.release();
    ++linked;
  }
  return link;
}

void Collection::Chunk::renumberLinks(std::size_t offset) {
  if (linked == 0) return;
  for (std::size_t i = offset; i < links.size(); ++i) {
    if (links[i] != nullptr) {
      links[i]->chunk = this;
      links[i]->offset = static_cast<std::uint32_t>(i);
    }
  }
}

void Collection::Chunk::unlink(std::size_t offset) {
  Handle* handle = links[offset];
  values[offset] = std::move(handle->value);
  links[offset] = nullptr;
  delete handle;
  // A chunk that no iterator stands on any more gives its links back.
  if (--linked == 0) links = std::vector<Handle*>();
}

void Collection::release(Handle* handle) {
  // Iterative: a long run of removed entries may hold each other in a chain.
  while (handle != nullptr) {
    --handle->holders;
    if (handle->member) {
      if (handle->holders == 1 && handle->key == nullptr) {
        handle->chunk->unlink(handle->offset);
      }
      return;
    }
    if (handle->holders > 0) return;
    Handle* next = handle->next;
    delete handle;
    handle = next;
  }
}

void Collection::detach(Handle* handle, Handle* next) {
  if (handle->holders == 1) {
    delete handle;
    return;
  }
  handle->member = false;
  handle->key = nullptr;
  handle->next = next;
  if (next != nullptr) ++next->holders;
  --handle->holders;
}

// Chunks from `chunk` on changed places: their numbers and the sums are rebuilt.
// That happens when a chunk splits (once per kChunkMax / 2 inserts at most) or
// empties.
void Collection::renumberFrom(std::size_t chunk) {
  for (std::size_t i = chunk; i < chunks_.size(); ++i) chunks_[i]->index = i;
  sums_->rebuild(chunks_.size(), [this](std::size_t i) { return chunks_[i]->values.size(); });
}

Collection::const_iterator& Collection::const_iterator::operator++() {
  Handle* const from = node_;
  Handle* to = nullptr;
  if (from->member) {
    Chunk* chunk = from->chunk;
    const Collection& owner = *chunk->owner;
    if (from->offset + 1u < chunk->values.size()) {
      to = chunk->handleAt(from->offset + 1u);
    } else if (chunk->index + 1 < owner.chunks_.size()) {
      to = owner.chunks_[chunk->index + 1]->handleAt(0);
    }
  } else {
    to = from->next;
    while (to != nullptr && !to->member) to = to->next;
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
  Handle* handle = handleAt(static_cast<std::size_t>(position - 1));
  ++handle->holders;
  return const_iterator(handle);
}

Collection::const_iterator Collection::begin() const {
  if (chunks_.empty()) return const_iterator();
  Handle* handle = chunks_.front()->handleAt(0);
  ++handle->holders;
  return const_iterator(handle);
}

const Variant& Collection::valueAt(std::size_t position) const {
  const auto [chunk, offset] = sums_->locate(position);
  return chunks_[chunk]->valueAt(offset);
}

Collection::Handle* Collection::handleAt(std::size_t position) const {
  const auto [chunk, offset] = sums_->locate(position);
  return chunks_[chunk]->handleAt(offset);
}

void Collection::insertAt(std::size_t position, Variant&& value, Handle* handle) {
  if (chunks_.empty()) {
    chunks_.push_back(std::make_unique<Chunk>());
    chunks_.back()->owner = this;
    renumberFrom(0);
  }
  // The end of the collection belongs to the last chunk.
  auto [chunk, offset] = position == count_
                             ? std::pair{chunks_.size() - 1, chunks_.back()->values.size()}
                             : sums_->locate(position);
  if (chunk + 1 == chunks_.size() && offset == kChunkMax) {
    // Appending to a full last chunk starts the next one: a collection filled in
    // order keeps full chunks, and the sums grow by one entry instead of being rebuilt.
    auto next = std::make_unique<Chunk>();
    next->owner = this;
    next->index = chunks_.size();
    chunks_.push_back(std::move(next));
    chunk = chunks_.size() - 1;
    offset = 0;
    sums_->append(0);
  } else if (chunks_[chunk]->values.size() == kChunkMax) {
    // A full chunk splits before it grows, so that no chunk's storage outgrows
    // kChunkMax values.
    Chunk& lower = *chunks_[chunk];
    auto upper = std::make_unique<Chunk>();
    upper->owner = this;
    const std::size_t half = kChunkMax / 2;
    upper->values.assign(std::make_move_iterator(lower.values.begin() + half),
                         std::make_move_iterator(lower.values.end()));
    lower.values.erase(lower.values.begin() + half, lower.values.end());
    if (lower.linked > 0) {
      upper->links.assign(lower.links.begin() + half, lower.links.end());
      lower.links.erase(lower.links.begin() + half, lower.links.end());
      upper->linked = static_cast<std::size_t>(
          std::count_if(upper->links.begin(), upper->links.end(), [](Handle* h) { return h; }));
      lower.linked -= upper->linked;
      upper->renumberLinks(0);
      if (upper->linked == 0) upper->links = std::vector<Handle*>();
      if (lower.linked == 0) lower.links = std::vector<Handle*>();
    }
    chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(chunk + 1), std::move(upper));
    renumberFrom(chunk + 1);
    if (offset > half) {
      ++chunk;
      offset -= half;
    }
  }
  Chunk& target = *chunks_[chunk];
  const auto at = static_cast<std::ptrdiff_t>(offset);
  target.values.insert(target.values.begin() + at,
                       handle == nullptr ? std::move(value) : Variant());
  if (handle != nullptr || target.linked > 0) {
    try {
      if (target.links.empty()) target.links.resize(target.values.size() - 1);
      target.links.insert(target.links.begin() + at, handle);
    } catch (...) {
      target.values.erase(target.values.begin() + at);
      throw;
    }
    if (handle != nullptr) {
      // NOLINTNEXTLINE(bugprone-use-after-move): moved above only without a handle
      handle->value = std::move(value);
      ++target.linked;
    }
    target.renumberLinks(offset);
  }
  ++count_;
  sums_->add(chunk, 1);
}
void Collection::eraseAt(std::size_t position) {
  const auto [chunk, offset] = sums_->locate(position);
  Chunk& target = *chunks_[chunk];
  const auto at = static_cast<std::ptrdiff_t>(offset);
  Handle* handle = target.links.empty() ? nullptr : target.links[offset];
  // The value goes after the collection is whole again: its destructor may run
  // host code.
  Variant value = std::move(target.values[offset]);
  target.values.erase(target.values.begin() + at);
  if (!target.links.empty()) {
    target.links.erase(target.links.begin() + at);
    if (handle != nullptr && --target.linked == 0) {
      target.links = std::vector<Handle*>();
    } else {
      target.renumberLinks(offset);
    }
  }
  --count_;
  if (target.values.empty()) {
    chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(chunk));
    renumberFrom(chunk);
  } else {
    sums_->add(chunk, -1);
  }
  if (handle != nullptr) {
    // Only a handle that something else holds needs to know where the loop goes on.
    Handle* next = nullptr;
    if (handle->holders > 1 && position < count_) next = handleAt(position);
    detach(handle, next);
  }
}

std::size_t Collection::positionOf(const Variant& index) const {
  if (const auto* key = index.getIf<String>()) {
    const auto found = byKey_.find(*key);
    if (found == byKey_.end()) throw Error(err::kInvalidProcedureCall, u"Collection");
    const Handle& handle = *found->second;
    return sums_->before(handle.chunk->index) + handle.offset;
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
  Variant value = item;
  if (k == nullptr) {
    insertAt(at, std::move(value), nullptr);
    return;
  }
  // The key first, so that a failure leaves the collection as it was. The key may
  // have come in use meanwhile: finding the position may run a host's code.
  auto handle = std::make_unique<Handle>();
  const auto [entry, added] = byKey_.emplace(*k, handle.get());
  if (!added) throw Error(err::kDuplicateKey, u"Collection");
  handle->key = &entry->first;
  try {
    insertAt(at, std::move(value), handle.get());
  } catch (...) {
    byKey_.erase(entry);
    throw;
  }
  static_cast<void>(handle.release());  // the collection holds it now
}

void Collection::Add(Variant&& item) { insertAt(count_, std::move(item), nullptr); }

Variant Collection::Item(const Variant& index) const { return valueAt(positionOf(index)); }

const Variant& Collection::at(Long position) const {
  if (position < 1 || position > Count()) throw Error(err::kSubscriptOutOfRange, u"Collection");
  return valueAt(static_cast<std::size_t>(position - 1));
}

void Collection::visitHeld(const std::function<void(const Dispatch&)>& visit) const {
  for (const auto& chunk : chunks_) {
    for (std::size_t i = 0; i < chunk->values.size(); ++i) visitHeldIn(chunk->valueAt(i), visit);
  }
}

void Collection::dropHeld() {
  // The items go once the collection is whole again: releasing one may run host
  // code that looks at it.
  std::vector<Variant> dropped;
  dropped.reserve(count_);
  while (count_ > 0) {
    const auto [chunk, offset] = sums_->locate(count_ - 1);
    Chunk& target = *chunks_[chunk];
    Variant& value = target.links.empty() || target.links[offset] == nullptr
                         ? target.values[offset]
                         : target.links[offset]->value;
    dropped.push_back(std::move(value));
    value = Variant();
    if (!target.links.empty() && target.links[offset] != nullptr) {
      target.links[offset]->key = nullptr;
    }
    eraseAt(count_ - 1);
  }
  byKey_.clear();
}

void Collection::Remove(const Variant& index) {
  const std::size_t at = positionOf(index);
  const auto [chunk, offset] = sums_->locate(at);
  const Chunk& target = *chunks_[chunk];
  if (!target.links.empty() && target.links[offset] != nullptr) {
    Handle* handle = target.links[offset];
    if (handle->key != nullptr) {
      byKey_.erase(byKey_.find(*handle->key));
      handle->key = nullptr;
    }
  }
  eraseAt(at);
}

}  // namespace ra_riz
