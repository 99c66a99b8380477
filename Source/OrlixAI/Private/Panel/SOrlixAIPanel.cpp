#include "Panel/SOrlixAIPanel.h"

#include "Async/Async.h"
#include "Layout/Geometry.h"
#include "Modules/ModuleManager.h"
#include "OrlixAILog.h"
#include "OrlixAIModule.h"
#include "SWebBrowser.h"
#include "WebBrowserModule.h"

SOrlixAIPanel::~SOrlixAIPanel()
{
	if (FOrlixAIModule* Module = FModuleManager::GetModulePtr<FOrlixAIModule>(TEXT("OrlixAI")))
	{
		Module->UnregisterPanel(this);
	}
}

void SOrlixAIPanel::Construct(const FArguments& InArgs)
{
	IWebBrowserModule* WebBrowserModule = FModuleManager::LoadModulePtr<IWebBrowserModule>(TEXT("WebBrowser"));
	if (!WebBrowserModule || !WebBrowserModule->IsWebModuleAvailable())
	{
		UE_LOG(LogOrlixAIPanel, Error, TEXT("WebBrowser unavailable (module=%p, CEF=%s). Chat UI cannot be shown."), WebBrowserModule,
			WebBrowserModule && WebBrowserModule->IsWebModuleAvailable() ? TEXT("loaded") : TEXT("not loaded"));
		return;
	}

	FOrlixAIModule::Get().RegisterPanel(this);

	ChildSlot
	[
		SAssignNew(WebBrowser, SWebBrowser)
			.ShowControls(false)
			.ShowAddressBar(false)
			.ShowErrorMessage(true)
			.SupportsTransparency(false)
			.BackgroundColor(FColor(21, 21, 21, 255))
			.BrowserFrameRate(30)
			.InitialURL(FString())
			.OnLoadCompleted(FSimpleDelegate::CreateSP(this, &SOrlixAIPanel::HandleLoadCompleted))
	];
}

void SOrlixAIPanel::HandleLoadCompleted()
{
	TWeakPtr<SOrlixAIPanel> WeakPanel = StaticCastSharedRef<SOrlixAIPanel>(AsShared());
	AsyncTask(ENamedThreads::GameThread, [WeakPanel]() {
		if (TSharedPtr<SOrlixAIPanel> Panel = WeakPanel.Pin())
		{
			Panel->OnPageLoaded();
		}
	});
}

void SOrlixAIPanel::OnPageLoaded()
{
	bPageLoaded = true;
	if (WebBrowser.IsValid())
	{
		for (const FString& Script : PendingScripts)
		{
			WebBrowser->ExecuteJavascript(Script);
		}
	}
	PendingScripts.Empty();
}

void SOrlixAIPanel::ExecuteJavascriptSafe(const FString& Script)
{
	if (bPageLoaded && WebBrowser.IsValid())
	{
		WebBrowser->ExecuteJavascript(Script);
		return;
	}
	PendingScripts.Add(Script);
}

void SOrlixAIPanel::NotifyAgentStopped(bool bHasNext)
{
	bPendingAgentStopped = true;
	bPendingAgentHasNext = bHasNext;
}

void SOrlixAIPanel::Tick(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime)
{
	SCompoundWidget::Tick(AllottedGeometry, InCurrentTime, InDeltaTime);
	if (bPendingAgentStopped && bPageLoaded)
	{
		ExecuteJavascriptSafe(FString::Printf(TEXT("window.onAgentStopped && window.onAgentStopped(%s)"), bPendingAgentHasNext ? TEXT("true") : TEXT("false")));
		bPendingAgentStopped = false;
		bPendingAgentHasNext = false;
	}
}
