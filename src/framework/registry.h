#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <stdexcept>
#include <typeindex>
#include <vector>

namespace vg {

// A lookup through a page that is gone, or of a type nobody registered.
class LookupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A set of lazily created view models attached to a widget. The root holds the app-wide
// scope; a page may hold its own, which hides the root's instance of the same type from that
// page and everything on it. Instances live as long as their scope.
class Scope : public QObject {
    Q_OBJECT
public:
    explicit Scope(QObject* parent = nullptr) : QObject(parent) {}

    template <class T> void provide() {
        m_entries.push_back(
            {std::type_index(typeid(T)), [] { return static_cast<QObject*>(new T); }, nullptr});
    }

    bool provides(std::type_index type) const { return find(type) != nullptr; }

    // The instance of T, made on first lookup; nullptr when this scope does not provide T.
    template <class T> T* instance() {
        Entry* e = find(std::type_index(typeid(T)));
        if (!e)
            return nullptr;
        if (!e->instance) {
            e->instance = e->make();
            e->instance->setParent(this);
        }
        return static_cast<T*>(e->instance.data());
    }

    // Whether T's instance has been made already.
    template <class T> bool created() const {
        const Entry* e = find(std::type_index(typeid(T)));
        return e && e->instance;
    }

    int size() const { return int(m_entries.size()); }

    // The scope attached to widget `w` itself, if any.
    static Scope* attachedTo(const QWidget* w);
    // Attaches this scope to `w` (and makes `w` its owner).
    void attachTo(QWidget* w);

    // The app-wide scope (set by the root).
    static Scope* root();
    static void setRoot(Scope* scope);

private:
    struct Entry {
        std::type_index type;
        std::function<QObject*()> make;
        QPointer<QObject> instance;
    };
    Entry* find(std::type_index type) {
        for (auto& e : m_entries)
            if (e.type == type)
                return &e;
        return nullptr;
    }
    const Entry* find(std::type_index type) const { return const_cast<Scope*>(this)->find(type); }

    std::vector<Entry> m_entries;
};

// Whether `w` still stands on screen: not destroyed, and not inside a route that has been
// taken down.
bool isMounted(const QWidget* w);

// Lookup from a widget: the nearest scope above it that provides T, then the root scope.
// Throws LookupError when `from` has been taken down or nothing provides T.
template <class T> T& lookup(const QWidget* from) {
    if (!from || !isMounted(from))
        throw LookupError("lookup through a page that has been taken down");
    for (const QWidget* w = from; w; w = w->parentWidget()) {
        if (Scope* s = Scope::attachedTo(w))
            if (T* t = s->instance<T>())
                return *t;
    }
    if (Scope* r = Scope::root())
        if (T* t = r->instance<T>())
            return *t;
    throw LookupError(std::string("nothing provides ") + typeid(T).name());
}

// The app-wide instance of T, whatever page asks.
template <class T> T& appInstance() {
    if (Scope* r = Scope::root())
        if (T* t = r->instance<T>())
            return *t;
    throw LookupError(std::string("nothing provides ") + typeid(T).name());
}

// A page handed to an asynchronous operation: checked after every await, so a page that has
// been taken down ends the operation instead of being touched.
class PageContext {
public:
    PageContext() = default;
    PageContext(QWidget* page) : m_page(page) {}

    bool alive() const { return m_page && isMounted(m_page); }
    QWidget* page() const { return alive() ? m_page.data() : nullptr; }
    explicit operator bool() const { return alive(); }

    template <class T> T& read() const {
        if (!alive())
            throw LookupError("lookup through a page that has been taken down");
        return lookup<T>(m_page.data());
    }

private:
    QPointer<QWidget> m_page;
};

} // namespace vg
