#pragma once
// While a CFileSizeLimit lives, no file this process writes grows beyond its bytes: the write
// that would fails with EFBIG, as on a full disk (SIGXFSZ stays ignored afterwards).
#include <csignal>

#include <sys/resource.h>

class CFileSizeLimit
{
public:
  explicit CFileSizeLimit(rlim_t bytes)
  {
    std::signal(SIGXFSZ, SIG_IGN);
    if (getrlimit(RLIMIT_FSIZE, &Saved_) != 0)
      return;
    rlimit small = Saved_;
    small.rlim_cur = bytes;
    Set_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
  }
  ~CFileSizeLimit()
  {
    if (Set_)
      setrlimit(RLIMIT_FSIZE, &Saved_);
  }
  CFileSizeLimit(const CFileSizeLimit&) = delete;
  CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;

  // Whether the limit holds.
  bool Set() const { return Set_; }

private:
  rlimit Saved_{};
  bool Set_ = false;
};
