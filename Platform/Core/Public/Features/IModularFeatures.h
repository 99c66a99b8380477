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

	CORE_API void RegisterModularFeature(const FName Type, IModularFeature* ModularFeature);
	CORE_API void UnregisterModularFeature(const FName Type, IModularFeature* ModularFeature);
	CORE_API int32 GetModularFeatureImplementationCount(const FName Type);
	CORE_API IModularFeature* GetModularFeatureImplementation(const FName Type, const int32 Index);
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
		for (IModularFeature* Feature : Snapshot(Type))
		{
			Result.Add(static_cast<TModularFeature*>(Feature));
		}
		return Result;
	}

	DECLARE_EVENT_TwoParams(IModularFeatures, FOnModularFeatureRegistered, const FName&, IModularFeature*);
	DECLARE_EVENT_TwoParams(IModularFeatures, FOnModularFeatureUnregistered, const FName&, IModularFeature*);
	FOnModularFeatureRegistered& OnModularFeatureRegistered() { return RegisteredEvent; }
	FOnModularFeatureUnregistered& OnModularFeatureUnregistered() { return UnregisteredEvent; }

private:
	IModularFeatures() = default;
	CORE_API TArray<IModularFeature*> Snapshot(const FName Type);

	FOnModularFeatureRegistered RegisteredEvent;
	FOnModularFeatureUnregistered UnregisteredEvent;
};
