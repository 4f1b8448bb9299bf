"""Local SMTP server for the mail tests, on 127.0.0.1 only.

Prints the port it listens on, then serves until stdin closes (the test's
end of the pipe) or it is killed. Writes what it receives to --pasta:
mensagem-N.eml (the DATA content, byte for byte), rcpt.txt and mail.txt
(the raw RCPT and MAIL arguments, one a line).

The login password comes from the environment (SMTP_TESTE_SENHA)."""
import argparse
import asyncio
import email
import email.policy
import os
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def argumentos():
    p = argparse.ArgumentParser()
    p.add_argument("--pasta", required=True)
    p.add_argument("--tls", choices=["nenhum", "starttls", "implicito"], default="nenhum")
    p.add_argument("--cert")
    p.add_argument("--chave")
    p.add_argument("--usuario", default="")
    p.add_argument("--dsn", action="store_true")
    p.add_argument("--falhas-login", type=int, default=0)
    return p.parse_args()


class Registro:
    def __init__(self, pasta):
        self.pasta = pasta
        self.mensagens = 0

    def anexar(self, nome, linha):
        with open(os.path.join(self.pasta, nome), "a", encoding="utf-8") as f:
            f.write(linha + "\n")


class Manipulador:
    def __init__(self, registro, dsn):
        self.registro = registro
        self.dsn = dsn

    async def handle_EHLO(self, server, session, envelope, hostname, responses):
        session.host_name = hostname
        if self.dsn:
            responses.insert(len(responses) - 1, "250-DSN")
        return responses

    async def handle_DATA(self, server, session, envelope):
        self.registro.mensagens += 1
        nome = "mensagem-%d.eml" % self.registro.mensagens
        with open(os.path.join(self.registro.pasta, nome), "wb") as f:
            f.write(envelope.original_content)
        self.decompor(envelope.original_content, self.registro.mensagens)
        return "250 OK"

    def decompor(self, conteudo, numero):
        """The message as a mail reader sees it: decoded subject and sender,
        and each leaf part's type, file name, disposition and bytes."""
        msg = email.message_from_bytes(conteudo, policy=email.policy.default)
        base = os.path.join(self.registro.pasta, "mensagem-%d" % numero)
        with open(base + "-cabecalho.txt", "w", encoding="utf-8") as f:
            f.write("Subject: %s\nFrom: %s\nTo: %s\n" % (msg["Subject"], msg["From"], msg["To"]))
        linhas = []
        for i, parte in enumerate(p for p in msg.walk() if not p.is_multipart()):
            linhas.append("%s|%s|%s|%s" % (parte.get_content_type(), parte.get_filename() or "",
                                           parte.get_content_disposition() or "",
                                           parte.get_content_charset() or ""))
            with open("%s-parte-%d.bin" % (base, i), "wb") as f:
                f.write(parte.get_payload(decode=True))
        with open(base + "-partes.txt", "w", encoding="utf-8") as f:
            f.write("\n".join(linhas) + "\n")


class SMTPComParametros(SMTP):
    """Accepts RCPT parameters (NOTIFY=...) after writing them down."""

    registro = None

    async def smtp_RCPT(self, arg):
        if arg:
            self.registro.anexar("rcpt.txt", arg)
            fim = arg.find(">")
            if fim >= 0:
                arg = arg[: fim + 1]
        return await super().smtp_RCPT(arg)

    async def smtp_MAIL(self, arg):
        if arg:
            self.registro.anexar("mail.txt", arg)
        return await super().smtp_MAIL(arg)


def autenticador(usuario, senha, falhas):
    restantes = [falhas]

    def verificar(server, session, envelope, mechanism, auth_data):
        if not isinstance(auth_data, LoginPassword):
            return AuthResult(success=False, handled=False)
        if restantes[0] > 0:
            restantes[0] -= 1
            return AuthResult(success=False, handled=False)
        ok = auth_data.login.decode() == usuario and auth_data.password.decode() == senha
        return AuthResult(success=ok, handled=False)

    return verificar


async def principal():
    a = argumentos()
    registro = Registro(a.pasta)
    SMTPComParametros.registro = registro
    contexto = None
    if a.tls != "nenhum":
        contexto = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        contexto.load_cert_chain(a.cert, a.chave)
    senha = os.environ.get("SMTP_TESTE_SENHA", "")
    kw = {}
    if a.usuario:
        kw["authenticator"] = autenticador(a.usuario, senha, a.falhas_login)
        kw["auth_required"] = True
        kw["auth_require_tls"] = a.tls != "nenhum"
    if a.tls == "starttls":
        kw["tls_context"] = contexto
        kw["require_starttls"] = True
    manipulador = Manipulador(registro, a.dsn)
    loop = asyncio.get_running_loop()
    servidor = await loop.create_server(
        lambda: SMTPComParametros(manipulador, hostname="localhost", **kw),
        "127.0.0.1", 0, ssl=contexto if a.tls == "implicito" else None)
    print(servidor.sockets[0].getsockname()[1], flush=True)
    fim = loop.create_future()
    loop.add_reader(sys.stdin.fileno(), lambda: fim.done() or fim.set_result(None))
    await fim
    servidor.close()


asyncio.run(principal())
