#pragma once

#include "CoreMinimal.h"
#include "WorkflowOrientedApp/WorkflowTabFactory.h"

/** The tab factories an editor mode allows, by tab id. */
class FWorkflowAllowedTabSet
{
public:
	/** Adds the factory; a factory with the same id is replaced. */
	UNREALED_API void RegisterFactory(TSharedPtr<FWorkflowTabFactory> Factory);
	UNREALED_API void UnregisterFactory(FName FactoryID);
	UNREALED_API void MergeInSet(const FWorkflowAllowedTabSet& OtherSet);
	UNREALED_API void Clear() { Factories.Empty(); }
	UNREALED_API TSharedPtr<FWorkflowTabFactory> GetFactory(FName FactoryID) const;
	UNREALED_API TMap<FName, TSharedPtr<FWorkflowTabFactory>>::TIterator CreateIterator() { return Factories.CreateIterator(); }
	UNREALED_API TMap<FName, TSharedPtr<FWorkflowTabFactory>>::TConstIterator CreateConstIterator() const { return Factories.CreateConstIterator(); }

private:
	TMap<FName, TSharedPtr<FWorkflowTabFactory>> Factories;
};
