/*
 * A scope hangs on its widget as a direct child with a fixed object name, which is how attachedTo
 * finds it again, while isMounted walks the parents for a disposed route.
 */
#include "framework/registry.h"

#include "framework/navigator.h"

namespace vg {

namespace {
// Turns null by itself when the root scope is destroyed.
QPointer<Scope> g_root;
constexpr const char* kScopeName = "vg_scope";
} // namespace

Scope* Scope::attachedTo(const QWidget* w) {
    return w ? w->findChild<Scope*>(kScopeName, Qt::FindDirectChildrenOnly) : nullptr;
}

void Scope::attachTo(QWidget* w) {
    setObjectName(kScopeName);
    setParent(w);
}

Scope* Scope::root() {
    return g_root.data();
}
void Scope::setRoot(Scope* scope) {
    g_root = scope;
}

bool isMounted(const QWidget* w) {
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (auto* r = qobject_cast<const Route*>(p); r && r->disposed())
            return false;
    return w != nullptr;
}

} // namespace vg
