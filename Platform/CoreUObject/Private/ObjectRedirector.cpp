/*
 * Registers the redirector class with its destination property, and follows redirectors from one
 * to the next until another object or null is reached.
 */
#include "UObject/ObjectRedirector.h"
#include "CoreUObjectPrivate.h"
#include "Templates/Casts.h"
#include "UObject/Class.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UObjectRedirector, UObject, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("DestinationObject"), &UObjectRedirector::DestinationObject);
})

UObject* UE::CoreUObject::Private::ResolveRedirectorChain(UObject* Object)
{
	TSet<const UObject*> Visited;
	while (const UObjectRedirector* Redirector = Cast<UObjectRedirector>(Object))
	{
		bool bAlreadyVisited = false;
		Visited.Add(Redirector, &bAlreadyVisited);
		// Meeting a redirector twice means the chain loops; without this test the walk would never
		// end.
		if (bAlreadyVisited)
		{
			return nullptr;
		}
		Object = Redirector->DestinationObject;
	}
	return Object;
}
