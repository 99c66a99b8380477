// The registry of open chat panels and the one way scripts reach all of them.

#include "OrlixAIModule.h"

#include "OrlixAILog.h"
#include "Panel/SOrlixAIPanel.h"

void FOrlixAIModule::RegisterPanel(SOrlixAIPanel* Panel)
{
	if (!Panels.Contains(Panel))
	{
		Panels.Add(Panel);
		UE_LOG(LogOrlixAI, Log, TEXT("Panel registered (%d total)"), Panels.Num());
	}
	SyncFactoryWithDiffState();
}

void FOrlixAIModule::UnregisterPanel(SOrlixAIPanel* Panel)
{
	Panels.Remove(Panel);
	UE_LOG(LogOrlixAI, Log, TEXT("Panel unregistered (%d remaining)"), Panels.Num());
}

void FOrlixAIModule::BroadcastJS(const FString& Script)
{
	for (SOrlixAIPanel* Panel : Panels)
	{
		if (Panel)
		{
			Panel->ExecuteJavascriptSafe(Script);
		}
	}
}
