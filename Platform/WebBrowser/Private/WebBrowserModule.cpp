/*
 * Registers the WebBrowser module, which takes its availability from FHeadlessWebBrowser; Get
 * loads the module on demand and fails fatally if it cannot, while IsAvailable only asks whether
 * it is loaded.
 */
#include "WebBrowserModule.h"
#include "HeadlessWebBrowser.h"
#include "Modules/ModuleManager.h"

namespace
{
	class FWebBrowserModule final : public IWebBrowserModule
	{
	public:
		bool IsWebModuleAvailable() const override { return FHeadlessWebBrowser::IsWebModuleAvailable(); }
	};
}

IWebBrowserModule& IWebBrowserModule::Get()
{
	return FModuleManager::LoadModuleChecked<IWebBrowserModule>(TEXT("WebBrowser"));
}

bool IWebBrowserModule::IsAvailable()
{
	return FModuleManager::Get().IsModuleLoaded(TEXT("WebBrowser"));
}

IMPLEMENT_MODULE(FWebBrowserModule, WebBrowser)
