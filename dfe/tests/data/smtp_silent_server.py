"""An SMTP server on 127.0.0.1 that stops answering, for the mail's time-out.

Prints the port it listens on, then serves until stdin closes. Writes a line
to --pasta/conexoes.txt for each connection it accepts. With --recusa, the
first connection gets the greeting, EHLO's answer and a refused login, and
then silence; every other connection (all of them without --recusa) gets
silence from the start: the connection stays open and nothing is answered."""
import argparse
import asyncio
import os
import sys


async def principal():
    p = argparse.ArgumentParser()
    p.add_argument("--pasta", required=True)
    p.add_argument("--recusa", action="store_true")
    a = p.parse_args()
    conexoes = [0]
    abertas = []

    async def atender(leitor, escritor):
        conexoes[0] += 1
        with open(os.path.join(a.pasta, "conexoes.txt"), "a", encoding="utf-8") as f:
            f.write("conexão %d\n" % conexoes[0])
        abertas.append(escritor)
        if a.recusa and conexoes[0] == 1:
            escritor.write(b"220 localhost ESMTP\r\n")
            while True:
                linha = await leitor.readline()
                if not linha:
                    return
                comando = linha.upper()
                if comando.startswith(b"EHLO"):
                    escritor.write(b"250-localhost\r\n250 AUTH PLAIN\r\n")
                elif comando.startswith(b"AUTH"):
                    escritor.write(b"535 5.7.8 Authentication credentials invalid\r\n")
                    break
        while await leitor.read(4096):
            pass  # heard, never answered

    servidor = await asyncio.start_server(atender, "127.0.0.1", 0)
    print(servidor.sockets[0].getsockname()[1], flush=True)
    loop = asyncio.get_running_loop()
    fim = loop.create_future()
    loop.add_reader(sys.stdin.fileno(), lambda: fim.done() or fim.set_result(None))
    await fim
    for escritor in abertas:
        escritor.close()
    servidor.close()


asyncio.run(principal())
