#pragma once
// One office started for this process and the UNO connection to it.

#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <com/sun/star/lang/XSingleServiceFactory.hpp>
#include <com/sun/star/reflection/XIdlReflection.hpp>
#include <com/sun/star/script/XTypeConverter.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

#include <QString>

#include <memory>

class QProcess;
class QTemporaryDir;

namespace vt::ole::uno {

namespace css = com::sun::star;

class TUnoOffice {
public:
    // The office this process runs now, or a newly started one. Raises EOleSysError when no
    // office is installed or it cannot be started or reached.
    static std::shared_ptr<TUnoOffice> Acquire();
    // The running office's process id, 0 when none.
    static qint64 RunningProcessId();
    // Ends the office and removes its folder.
    ~TUnoOffice();
    TUnoOffice(const TUnoOffice&) = delete;
    TUnoOffice& operator=(const TUnoOffice&) = delete;

    // The office's own service manager.
    css::uno::Reference<css::lang::XMultiComponentFactory> ServiceManager() const { return FServiceManager; }
    // Local services: wrapping objects for calls by name, reflection and value conversion.
    const css::uno::Reference<css::lang::XSingleServiceFactory>& Invocation() const { return FInvocation; }
    const css::uno::Reference<css::reflection::XIdlReflection>& Reflection() const { return FReflection; }
    const css::uno::Reference<css::script::XTypeConverter>& Converter() const { return FConverter; }

private:
    TUnoOffice();
    void Start();
    void Connect();

    std::unique_ptr<QTemporaryDir> FDir;
    std::unique_ptr<QProcess> FProcess;
    QString FPipe;
    css::uno::Reference<css::uno::XComponentContext> FLocal;
    css::uno::Reference<css::uno::XComponentContext> FRemote;
    css::uno::Reference<css::lang::XMultiComponentFactory> FServiceManager;
    css::uno::Reference<css::lang::XSingleServiceFactory> FInvocation;
    css::uno::Reference<css::reflection::XIdlReflection> FReflection;
    css::uno::Reference<css::script::XTypeConverter> FConverter;
};

}  // namespace vt::ole::uno
