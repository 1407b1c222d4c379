# Thin wrapper: everything is done by dev.sh.
.PHONY: run test bench
run test bench:
	./dev.sh $@
