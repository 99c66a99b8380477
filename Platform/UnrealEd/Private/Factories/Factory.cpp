/*
 * Registers the factory base class with reflection and gives it default creation: the overload
 * with a calling context drops that argument and forwards to the shorter one, which creates
 * nothing until a subclass overrides it.
 */
#include "Factories/Factory.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UFactory, UObject, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("SupportedClass"), &UFactory::SupportedClass);
})

UObject* UFactory::FactoryCreateNew(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, UObject* Context, FFeedbackContext* Warn)
{
	return nullptr;
}

UObject* UFactory::FactoryCreateNew(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, UObject* Context, FFeedbackContext* Warn, FName CallingContext)
{
	return FactoryCreateNew(InClass, InParent, InName, Flags, Context, Warn);
}
