#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"

/** A class reference restricted to T and its subclasses. */
template <class T>
class TSubclassOf
{
public:
	TSubclassOf() = default;
	TSubclassOf(std::nullptr_t) {}
	TSubclassOf(UClass* From) : Class(From) {}
	template <class U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TSubclassOf(const TSubclassOf<U>& From) : Class(From.Get()) {}

	TSubclassOf& operator=(UClass* From) { Class = From; return *this; }

	/** The class, or null when it is not a T. */
	UClass* Get() const { return Class && Class->IsChildOf(T::StaticClass()) ? Class : nullptr; }
	operator UClass*() const { return Get(); }
	UClass* operator*() const { return Get(); }
	UClass* operator->() const { return Get(); }
	T* GetDefaultObject() const
	{
		UClass* Result = Get();
		return Result ? static_cast<T*>(Result->GetDefaultObject()) : nullptr;
	}

	friend uint32 GetTypeHash(const TSubclassOf& Subclass) { return GetTypeHash(static_cast<const void*>(Subclass.Class)); }

private:
	UClass* Class = nullptr;
};
