// A table kept in several stores read as one. Each part walks its own rows in the order asked
// (index fields, then the row identity); the merged walk keeps the next row of every part at
// hand and gives the least one (going back: the greatest). Stepping on from the row it gave
// only steps the part that gave it, so a walk costs each part's own steps and one comparison
// per part and row; any other move places every part by the row's key, as a single store does,
// at the cost of a seek in every part. When a store of the whole table becomes available, the
// next move that places by key goes to it and every later move too: the row identities are
// the same in both, so a walk goes on from where it was.
#include "db/Internal.h"

#include <functional>
#include <utility>

namespace dao::detail {

namespace {

class MergedStore final : public Store {
public:
    MergedStore(std::vector<std::unique_ptr<Store>> parts, std::function<std::unique_ptr<Store>()> whole)
        : parts_(std::move(parts)), heads_(parts_.size()), has_(parts_.size(), false), whole_(std::move(whole))
    {
    }

    void setOrder(const IndexDef *index) override
    {
        index_ = index;
        direction_ = 0;
        if (Store *w = whole()) return w->setOrder(index);
        keys_ = index ? index->fields : std::vector<int>{};
        for (auto &p : parts_) p->setOrder(index);
    }

    bool first(Row &out) override
    {
        if (Store *w = whole()) return w->first(out);
        for (size_t i = 0; i < parts_.size(); ++i) has_[i] = parts_[i]->first(heads_[i]);
        return pick(1, out);
    }
    bool last(Row &out) override
    {
        if (Store *w = whole()) return w->last(out);
        for (size_t i = 0; i < parts_.size(); ++i) has_[i] = parts_[i]->last(heads_[i]);
        return pick(-1, out);
    }
    bool next(const Row &from, Row &out) override { return move(1, from, out); }
    bool prev(const Row &from, Row &out) override { return move(-1, from, out); }

    bool seek(SeekOp op, const std::vector<Variant> &keys, Row &out) override
    {
        if (Store *w = whole()) return w->seek(op, keys, out);
        const bool forward = op == SeekOp::Eq || op == SeekOp::Gt || op == SeekOp::Ge;
        // An equal key is the least row at or after it, in whichever part it is.
        const SeekOp each = op == SeekOp::Eq ? SeekOp::Ge : op;
        for (size_t i = 0; i < parts_.size(); ++i) has_[i] = parts_[i]->seek(each, keys, heads_[i]);
        if (!pick(forward ? 1 : -1, out)) return false;
        if (op == SeekOp::Eq)
            for (size_t i = 0; i < keys.size(); ++i)
                if (compareValues(out.values[size_t(keys_[i])], keys[i]) != 0) return false;
        return true;
    }

    bool reload(Row &row) override
    {
        if (single_) return single_->reload(row);
        for (auto &p : parts_)
            if (p->reload(row)) return true;
        return false;
    }

    qint64 insert(const std::vector<Variant> &) override { throw Error::make(ErrReadOnly); }
    void update(qint64, const std::vector<Variant> &) override { throw Error::make(ErrReadOnly); }
    void remove(qint64) override { throw Error::make(ErrReadOnly); }
    // Closed with its database: the whole table's store is asked for no more.
    void close() override
    {
        if (single_) single_->close();
        for (auto &p : parts_) p->close();
        whole_ = nullptr;
        direction_ = 0;
    }

private:
    // The whole table's store once it is there (asked for until then), in the order set.
    Store *whole()
    {
        if (!single_ && whole_) {
            single_ = whole_();
            if (single_) {
                whole_ = nullptr;
                single_->setOrder(index_);
                for (auto &p : parts_) p->close();
            }
        }
        return single_.get();
    }

    // The row after (direction 1) or before (-1) from: the part that gave from steps on when
    // the walk goes on in its direction; otherwise every part is placed beside from's key.
    bool move(int direction, const Row &from, Row &out)
    {
        if (single_) return direction > 0 ? single_->next(from, out) : single_->prev(from, out);
        if (direction_ == direction && given_ == from.id) {
            Store &p = *parts_[size_t(part_)];
            has_[size_t(part_)] = direction > 0 ? p.next(from, heads_[size_t(part_)]) : p.prev(from, heads_[size_t(part_)]);
        } else if (Store *w = whole()) {
            return direction > 0 ? w->next(from, out) : w->prev(from, out);
        } else {
            for (size_t i = 0; i < parts_.size(); ++i)
                has_[i] = direction > 0 ? parts_[i]->next(from, heads_[i]) : parts_[i]->prev(from, heads_[i]);
        }
        return pick(direction, out);
    }

    // Order of two rows along the index, the identity last, as every part orders its own.
    int compare(const Row &a, const Row &b) const
    {
        for (int k : keys_)
            if (const int c = compareValues(a.values[size_t(k)], b.values[size_t(k)])) return c;
        return a.id < b.id ? -1 : (a.id > b.id ? 1 : 0);
    }

    // Hands out the least (direction 1) or greatest (-1) of the parts' next rows; that part's
    // place is empty until it steps again.
    bool pick(int direction, Row &out)
    {
        int best = -1;
        for (size_t i = 0; i < parts_.size(); ++i) {
            if (!has_[i]) continue;
            if (best < 0 || compare(heads_[i], heads_[size_t(best)]) * direction < 0) best = int(i);
        }
        if (best < 0) {
            direction_ = 0;
            return false;
        }
        std::swap(out, heads_[size_t(best)]);
        has_[size_t(best)] = false;
        direction_ = direction;
        part_ = best;
        given_ = out.id;
        return true;
    }

    std::vector<std::unique_ptr<Store>> parts_;
    std::vector<Row> heads_;       // each part's next row in the walk's direction
    std::vector<bool> has_;        // whether heads_ holds one
    std::function<std::unique_ptr<Store>()> whole_; // the whole table's store, when there is one yet
    std::unique_ptr<Store> single_;                 // that store, once there
    const IndexDef *index_ = nullptr;
    std::vector<int> keys_;        // the index's fields
    int direction_ = 0;            // of the walk under way: 1, -1, or 0 for none
    int part_ = -1;                // the part that gave the last row handed out
    qint64 given_ = -1;            // that row's identity
};

} // namespace

std::unique_ptr<Store> mergedStore(std::vector<std::unique_ptr<Store>> parts, std::function<std::unique_ptr<Store>()> whole)
{
    return std::make_unique<MergedStore>(std::move(parts), std::move(whole));
}

} // namespace dao::detail
