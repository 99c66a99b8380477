#pragma once

#include "CoreMinimal.h"
#include "Framework/Commands/Commands.h"

/** The plug-in's command set "OrlixAILayout": Format Graph on Ctrl+Shift+L. */
class ORLIXAI_API FOrlixAILayoutCommands : public TCommands<FOrlixAILayoutCommands>
{
public:
	FOrlixAILayoutCommands();

	void RegisterCommands() override;

	TSharedPtr<FUICommandInfo> FormatGraph;
};
