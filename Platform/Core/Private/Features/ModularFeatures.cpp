/*
 * Keeps a process-wide registry of feature implementations by type name and announces changes
 * through two events. A mutex guards the map and is released before an event is broadcast, so
 * handlers can call back into the registry. The registry stores plain pointers and does not delete
 * them.
 */
#include "Features/IModularFeatures.h"
#include "CoreMinimal.h"
#include <mutex>

namespace
{
	class FModularFeatures final : public IModularFeatures
	{
	public:
		int32 GetModularFeatureImplementationCount(const FName Type) override
		{
			std::lock_guard Lock(Mutex);
			const TArray<IModularFeature*>* Implementations = Features.Find(Type);
			return Implementations ? Implementations->Num() : 0;
		}

		IModularFeature* GetModularFeatureImplementation(const FName Type, const int32 Index) override
		{
			std::lock_guard Lock(Mutex);
			const TArray<IModularFeature*>* Implementations = Features.Find(Type);
			// An unknown type or an index out of range gives null. Each call locks separately, so
			// an index taken from an earlier count may no longer be valid.
			return Implementations && Implementations->IsValidIndex(Index) ? (*Implementations)[Index] : nullptr;
		}

		void RegisterModularFeature(const FName Type, IModularFeature* ModularFeature) override
		{
			{
				std::lock_guard Lock(Mutex);
				Features.FindOrAdd(Type).AddUnique(ModularFeature);
			}
			// Broadcast even if AddUnique found the feature already registered.
			RegisteredEvent.Broadcast(Type, ModularFeature);
		}

		void UnregisterModularFeature(const FName Type, IModularFeature* ModularFeature) override
		{
			{
				std::lock_guard Lock(Mutex);
				if (TArray<IModularFeature*>* Implementations = Features.Find(Type))
				{
					// Later implementations move down one index. The type keeps its entry even
					// when its list becomes empty, and then counts 0.
					Implementations->Remove(ModularFeature);
				}
			}
			UnregisteredEvent.Broadcast(Type, ModularFeature);
		}

		FOnModularFeatureRegistered& OnModularFeatureRegistered() override { return RegisteredEvent; }
		FOnModularFeatureUnregistered& OnModularFeatureUnregistered() override { return UnregisteredEvent; }

	private:
		std::mutex Mutex;
		TMap<FName, TArray<IModularFeature*>> Features;
		FOnModularFeatureRegistered RegisteredEvent;
		FOnModularFeatureUnregistered UnregisteredEvent;
	};
}

IModularFeatures& IModularFeatures::Get()
{
	static FModularFeatures Instance;
	return Instance;
}
