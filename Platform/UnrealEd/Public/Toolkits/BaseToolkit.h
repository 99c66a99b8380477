#pragma once

#include "CoreMinimal.h"
#include "Framework/Commands/UICommandList.h"
#include "Toolkits/IToolkit.h"

/** Base of the editor's toolkits: owns the toolkit's command list and its tab manager. */
class UNREALED_API FBaseToolkit : public IToolkit
{
public:
	FBaseToolkit();

	const TSharedRef<FUICommandList> GetToolkitCommands() const override { return ToolkitCommands; }
	TSharedPtr<FTabManager> GetTabManager() const override { return TabManager; }

protected:
	EToolkitMode::Type ToolkitMode = EToolkitMode::Standalone;
	TSharedRef<FUICommandList> ToolkitCommands;
	TSharedPtr<FTabManager> TabManager;
};
