#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace dataset {

// An ordered list of event handlers: rule sets and windows add theirs, and
// firing the list runs every handler in the order they were added. There is
// no way to replace the list, so a later rule set never drops an earlier one.
template <typename... Args>
class HandlerList {
public:
    using Handler = std::function<void(Args...)>;
    using Id = int;

    HandlerList() = default;
    HandlerList(const HandlerList &) = delete;
    HandlerList &operator=(const HandlerList &) = delete;

    // Adds a handler after those already there; the id removes it again.
    Id add(Handler handler)
    {
        if (!handler)
            return 0;
        entries_.push_back({nextId_, std::make_shared<Handler>(std::move(handler))});
        return nextId_++;
    }

    // Removes the handler added with the id. A handler removed while the list
    // fires is not called any more.
    void remove(Id id)
    {
        for (Entry &entry : entries_)
            if (entry.id == id)
                entry.handler.reset();
        compact();
    }

    // The handlers there are.
    int size() const
    {
        int live = 0;
        for (const Entry &entry : entries_)
            if (entry.handler)
                ++live;
        return live;
    }

    bool empty() const
    {
        for (const Entry &entry : entries_)
            if (entry.handler)
                return false;
        return true;
    }

    // Runs the handlers in order. One that throws stops the rest: the
    // exception reaches whoever fired the event. Handlers added while the
    // list fires run in the same firing, after the others.
    void operator()(Args... args)
    {
        ++firing_;
        struct Done {
            HandlerList &list;
            ~Done()
            {
                --list.firing_;
                list.compact();
            }
        } done{*this};
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            const std::shared_ptr<Handler> handler = entries_[i].handler;
            if (handler)
                (*handler)(args...);
        }
    }

private:
    struct Entry {
        Id id;
        std::shared_ptr<Handler> handler;
    };

    void compact()
    {
        if (firing_ > 0)
            return;
        std::erase_if(entries_, [](const Entry &entry) { return !entry.handler; });
    }

    std::vector<Entry> entries_;
    Id nextId_ = 1;
    int firing_ = 0;
};

} // namespace dataset
