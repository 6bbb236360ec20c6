// An exception that a handler lets out unwinds through Qt's own frames on its way to the
// application's guard, and the objects of those frames are never freed. That is the price of
// keeping the program alive; these are its only leaks.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions()
{
  return "leak:QMutableEventPoint::detach\n"
         "leak:QtSharedPointer::ExternalRefCountData::getAndRef\n"
         "leak:QArrayData::allocate\n";
}
