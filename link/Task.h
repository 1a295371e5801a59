#pragma once
// The one waiting mechanism of the station: C++20 coroutines.
//
// A sequence that must wait (for the link slot, for the next received frame,
// for start-up) is a coroutine returning Task. It suspends on an awaitable of
// the link engine and is resumed by the engine's own events (slot granted,
// frame received, timeout expired). No nested event loop is ever run.
//
// Task is lazy: it starts when awaited by a parent or when handed to a
// TaskScope, which owns the root tasks still running and destroys them (and,
// through them, every child frame) when the scope goes away.

#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <set>
#include <utility>

namespace vt {

class TaskScope;

class [[nodiscard]] Task {
 public:
  struct promise_type {
    std::coroutine_handle<> continuation;
    TaskScope* scope = nullptr;  // set for root tasks only

    Task get_return_object() { return Task{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { std::terminate(); }
  };

  Task() = default;
  Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { reset(); }

  // Awaiting a child task starts it; the parent resumes when the child ends.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
    h_.promise().continuation = parent;
    return h_;
  }
  void await_resume() noexcept {}

 private:
  friend class TaskScope;
  explicit Task(std::coroutine_handle<promise_type> h) : h_(h) {}
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  std::coroutine_handle<promise_type> h_;
};

// Owner of detached root tasks.
class TaskScope {
 public:
  TaskScope() = default;
  TaskScope(const TaskScope&) = delete;
  TaskScope& operator=(const TaskScope&) = delete;
  ~TaskScope() { cancelAll(); }

  // Starts the task now; it runs until its first suspension before spawn returns.
  void spawn(Task t) {
    auto h = std::exchange(t.h_, {});
    if (!h) return;
    h.promise().scope = this;
    live_.insert(h.address());
    h.resume();
  }

  // Destroys every root task still suspended.
  void cancelAll() {
    while (!live_.empty()) {
      void* a = *live_.begin();
      live_.erase(live_.begin());
      std::coroutine_handle<Task::promise_type>::from_address(a).destroy();
    }
  }

  std::size_t running() const { return live_.size(); }

 private:
  friend struct Task::promise_type::FinalAwaiter;
  void finished(std::coroutine_handle<Task::promise_type> h) {
    live_.erase(h.address());
    h.destroy();
  }
  std::set<void*> live_;
};

inline std::coroutine_handle<> Task::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  auto& p = h.promise();
  if (p.continuation) return p.continuation;
  if (p.scope) p.scope->finished(h);
  return std::noop_coroutine();
}

// A list of coroutines suspended on one kind of event. A node unlinks itself
// when its coroutine frame is destroyed, so a cancelled waiter is never resumed.
class WaitList {
 public:
  struct Node {
    std::coroutine_handle<> handle;
    int result = 0;
    WaitList* list = nullptr;
    Node* prev = nullptr;
    Node* next = nullptr;
    Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    ~Node() {
      if (list) list->remove(this);
    }
  };

  WaitList() = default;
  WaitList(const WaitList&) = delete;
  WaitList& operator=(const WaitList&) = delete;
  ~WaitList() {
    while (head_) remove(head_);
  }

  bool empty() const { return head_ == nullptr; }

  void add(Node* n) {
    n->list = this;
    n->prev = tail_;
    n->next = nullptr;
    if (tail_)
      tail_->next = n;
    else
      head_ = n;
    tail_ = n;
  }

  void remove(Node* n) {
    if (n->prev)
      n->prev->next = n->next;
    else
      head_ = n->next;
    if (n->next)
      n->next->prev = n->prev;
    else
      tail_ = n->prev;
    n->list = nullptr;
    n->prev = n->next = nullptr;
  }

  Node* front() const { return head_; }

  // Moves every waiter of other to the end of this list.
  void takeAll(WaitList& other) {
    while (Node* n = other.head_) {
      other.remove(n);
      add(n);
    }
  }

  // Resumes the first waiter with the given result.
  bool resumeOne(int result) {
    Node* n = head_;
    if (!n) return false;
    remove(n);
    n->result = result;
    n->handle.resume();
    return true;
  }

  // Resumes every waiter present now; waiters added while resuming wait for the next event.
  void resumeAll(int result) {
    WaitList now;
    now.takeAll(*this);
    while (now.resumeOne(result)) {
    }
  }

 private:
  Node* head_ = nullptr;
  Node* tail_ = nullptr;
};

// Awaitable that suspends on a WaitList; co_await yields the result it was resumed with.
struct WaitOn {
  WaitList& list;
  WaitList::Node node;
  explicit WaitOn(WaitList& l) : list(l) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) {
    node.handle = h;
    list.add(&node);
  }
  int await_resume() const noexcept { return node.result; }
};

}  // namespace vt
