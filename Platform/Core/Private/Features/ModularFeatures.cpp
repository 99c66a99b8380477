#include "Features/IModularFeatures.h"
#include "CoreMinimal.h"
#include <mutex>

namespace
{
	struct FRegistry
	{
		std::mutex Mutex;
		TMap<FName, TArray<IModularFeature*>> Features;

		static FRegistry& Get()
		{
			static FRegistry Registry;
			return Registry;
		}
	};
}

IModularFeatures& IModularFeatures::Get()
{
	static IModularFeatures Instance;
	return Instance;
}

void IModularFeatures::RegisterModularFeature(const FName Type, IModularFeature* ModularFeature)
{
	{
		std::lock_guard Lock(FRegistry::Get().Mutex);
		FRegistry::Get().Features.FindOrAdd(Type).AddUnique(ModularFeature);
	}
	RegisteredEvent.Broadcast(Type, ModularFeature);
}

void IModularFeatures::UnregisterModularFeature(const FName Type, IModularFeature* ModularFeature)
{
	{
		std::lock_guard Lock(FRegistry::Get().Mutex);
		if (TArray<IModularFeature*>* Implementations = FRegistry::Get().Features.Find(Type))
		{
			Implementations->Remove(ModularFeature);
		}
	}
	UnregisteredEvent.Broadcast(Type, ModularFeature);
}

int32 IModularFeatures::GetModularFeatureImplementationCount(const FName Type)
{
	return Snapshot(Type).Num();
}

IModularFeature* IModularFeatures::GetModularFeatureImplementation(const FName Type, const int32 Index)
{
	const TArray<IModularFeature*> Implementations = Snapshot(Type);
	return Implementations.IsValidIndex(Index) ? Implementations[Index] : nullptr;
}

TArray<IModularFeature*> IModularFeatures::Snapshot(const FName Type)
{
	std::lock_guard Lock(FRegistry::Get().Mutex);
	const TArray<IModularFeature*>* Implementations = FRegistry::Get().Features.Find(Type);
	return Implementations ? *Implementations : TArray<IModularFeature*>();
}
