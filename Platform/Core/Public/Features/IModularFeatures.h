#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Delegates/Delegate.h"
#include "Features/IModularFeature.h"
#include "UObject/NameTypes.h"

// A registry of implementations by feature name (for example the source code accessors). Each name
// keeps its implementations in registration order.
class IModularFeatures
{
public:
	CORE_API static IModularFeatures& Get();

	virtual ~IModularFeatures()
	{
	}

	bool IsModularFeatureAvailable(const FName Type) { return GetModularFeatureImplementationCount(Type) > 0; }

	// The first implementation; the feature must be available.
	template <typename TModularFeature>
	TModularFeature& GetModularFeature(const FName Type)
	{
		IModularFeature* Feature = GetModularFeatureImplementation(Type, 0);
		check(Feature);
		return *static_cast<TModularFeature*>(Feature);
	}

	template <typename TModularFeature>
	TArray<TModularFeature*> GetModularFeatureImplementations(const FName Type)
	{
		TArray<TModularFeature*> Result;
		const int32 NumImplementations = GetModularFeatureImplementationCount(Type);
		for (int32 Index = 0; Index < NumImplementations; ++Index)
		{
			Result.Add(static_cast<TModularFeature*>(GetModularFeatureImplementation(Type, Index)));
		}
		return Result;
	}

	virtual int32 GetModularFeatureImplementationCount(const FName Type) = 0;
	// Null when the index is past the last implementation.
	virtual IModularFeature* GetModularFeatureImplementation(const FName Type, const int32 Index) = 0;
	virtual void RegisterModularFeature(const FName Type, IModularFeature* ModularFeature) = 0;
	virtual void UnregisterModularFeature(const FName Type, IModularFeature* ModularFeature) = 0;

	DECLARE_EVENT_TwoParams(IModularFeatures, FOnModularFeatureRegistered, const FName&, IModularFeature*);
	virtual FOnModularFeatureRegistered& OnModularFeatureRegistered() = 0;

	DECLARE_EVENT_TwoParams(IModularFeatures, FOnModularFeatureUnregistered, const FName&, IModularFeature*);
	virtual FOnModularFeatureUnregistered& OnModularFeatureUnregistered() = 0;
};
