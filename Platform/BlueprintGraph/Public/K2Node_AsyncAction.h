#pragma once

#include "CoreMinimal.h"
#include "K2Node_BaseAsyncTask.h"

/** An asynchronous action: a node per factory function of each Blueprint async action class. */
class UK2Node_AsyncAction : public UK2Node_BaseAsyncTask
{
	DECLARE_CLASS_INTRINSIC(UK2Node_AsyncAction, UK2Node_BaseAsyncTask, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_AsyncAction() = default;

	/**
	 * One entry per static factory function marked for internal use whose return type is a class derived from
	 * BlueprintAsyncActionBase (the proxy the function makes).
	 */
	BLUEPRINTGRAPH_API void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
};
