#pragma once

#include "CoreMinimal.h"
#include "Framework/Commands/UICommandList.h"
#include "Toolkits/IToolkit.h"

class FTabManager;

/** Base of the editor's toolkits: owns the toolkit's command list and its tab manager. */
class FBaseToolkit : public IToolkit
{
public:
	UNREALED_API FBaseToolkit();

	UNREALED_API virtual bool IsBlueprintEditor() const override;

	const TSharedRef<FUICommandList> GetToolkitCommands() const { return ToolkitCommands; }

protected:
	EToolkitMode::Type ToolkitMode = EToolkitMode::Standalone;
	TSharedRef<FUICommandList> ToolkitCommands;
	TSharedPtr<FTabManager> TabManager;
};
