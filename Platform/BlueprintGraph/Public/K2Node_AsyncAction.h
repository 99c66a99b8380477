#pragma once

#include "CoreMinimal.h"
#include "K2Node_BaseAsyncTask.h"

/** An asynchronous action: a node per factory function of each Blueprint async action class. */
class BLUEPRINTGRAPH_API UK2Node_AsyncAction : public UK2Node_BaseAsyncTask
{
	DECLARE_CLASS_INTRINSIC(UK2Node_AsyncAction, UK2Node_BaseAsyncTask, CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	/** Async actions start through the action base's "Activate". */
	UK2Node_AsyncAction();

	/**
	 * One entry per static factory function marked for internal use whose return type is a class derived from
	 * BlueprintAsyncActionBase (the proxy the function makes), unless the class asks for a node of its own
	 * ("HasDedicatedAsyncNode").
	 */
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;

	/** Stands for the proxy ProxyFunction makes: its name, its class and the class it returns. */
	void InitializeProxyFromFunction(const UFunction* ProxyFunction);
};
