#pragma once

#include "CoreMinimal.h"

class UObject;

/** An object held as an interface it implements: the object and its interface address. */
class FScriptInterface
{
public:
	FScriptInterface() = default;
	FScriptInterface(UObject* InObjectPointer, void* InInterfacePointer = nullptr) : ObjectPointer(InObjectPointer), InterfacePointer(InInterfacePointer) {}

	UObject* GetObject() const { return ObjectPointer; }
	UObject*& GetObjectRef() { return ObjectPointer; }
	void* GetInterface() const { return ObjectPointer ? InterfacePointer : nullptr; }
	void SetObject(UObject* InObjectPointer)
	{
		ObjectPointer = InObjectPointer;
		if (!ObjectPointer)
		{
			SetInterface(nullptr);
		}
	}
	void SetInterface(void* InInterfacePointer) { InterfacePointer = InInterfacePointer; }

	explicit operator bool() const { return GetInterface() != nullptr; }
	bool operator==(const FScriptInterface& Other) const { return GetInterface() == Other.GetInterface() && ObjectPointer == Other.ObjectPointer; }
	bool operator!=(const FScriptInterface& Other) const { return !(*this == Other); }

private:
	UObject* ObjectPointer = nullptr;
	void* InterfacePointer = nullptr;
};

/** FScriptInterface typed by the interface's C++ class. */
template <class InterfaceType>
class TScriptInterface : public FScriptInterface
{
public:
	TScriptInterface() = default;
	TScriptInterface(std::nullptr_t) {}
	/**
	 * From anything that converts to an object pointer (a raw pointer, a TObjectPtr): the object with its address of
	 * the interface; an object that does not implement it gives a null interface.
	 */
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U, UObject*>>>
	FORCEINLINE TScriptInterface(U&& Source)
	{
		UObject* SourceObject = Source;
		SetObject(SourceObject);
		SetInterface(SourceObject ? SourceObject->GetInterfaceAddress(InterfaceType::UClassType::StaticClass()) : nullptr);
	}

	InterfaceType* GetInterface() const { return static_cast<InterfaceType*>(FScriptInterface::GetInterface()); }
	InterfaceType* operator->() const { return GetInterface(); }
};
