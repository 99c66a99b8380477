/*
 * Finds referencers by scanning the whole object table and testing each object's direct references
 * against a set of the wanted objects, so the cost grows with the table, not with the number of
 * referencees.
 */
#include "UObject/ReferencerFinder.h"
#include "CoreUObjectPrivate.h"

using namespace UE::CoreUObject::Private;

TArray<UObject*> FReferencerFinder::GetAllReferencers(const TArray<UObject*>& Referencees, const TSet<UObject*>* ObjectsToIgnore, EReferencerFinderFlags Flags)
{
	EnsureInitialized();
	const TSet<UObject*> Wanted(Referencees);
	TArray<UObject*> Referencers;
	for (const FObjectItem& Item : GetObjectTable().Items)
	{
		UObject* Object = Item.Object;
		if (!Object || Object->HasAnyFlags(RF_MirroredGarbage) || Wanted.Contains(Object) || (ObjectsToIgnore && ObjectsToIgnore->Contains(Object)))
		{
			continue;
		}
		bool bRefers = false;
		const bool bSkipInner = EnumHasAnyFlags(Flags, EReferencerFinderFlags::SkipInnerReferences);
		ForEachDirectReference(Object, [Object, bSkipInner, &Wanted, &bRefers](UObject* Referenced) {
			// With SkipInnerReferences, a reference to an object that contains the referencer does
			// not count, though another wanted reference still can.
			bRefers |= Referenced && Wanted.Contains(Referenced) && !(bSkipInner && Object->IsIn(Referenced));
		});
		if (bRefers)
		{
			Referencers.Add(Object);
		}
	}
	return Referencers;
}
